#pragma once
// Opposites of a headword: a built-in table of common pairs, then word-formation candidates
// (u-, in-, -full/-løs, -rik/-fattig) that count only when the lexicon knows them. Which
// words the lexicon knows is the caller's question (db/antonyms.h asks the lexicon).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::spellcheck {

struct AntonymRow {
  std::string_view headword;
  std::array<std::string_view, 3> antonyms;  // unused places are empty
};

extern const std::array<AntonymRow, 79> BUILTIN_ANTONYMS;

// Rule-made candidates in the order they are tried; `w` trimmed and lower-cased.
std::vector<std::string> antonym_rule_candidates(std::string_view w, std::string_view word_class);

// Says whether the lexicon has `word` as a headword.
using IsHeadword = std::function<bool(const std::string& word)>;

// At most 6, without repeats: the table's opposites of `word`, then the rule candidates that
// `is_headword` accepts (none when it is empty).
std::vector<std::string> find_antonyms(std::string_view word, std::string_view word_class,
                                       const IsHeadword& is_headword);

}  // namespace lumora::spellcheck
