#pragma once
// Opposites of a headword: a built-in table of common pairs, then word-formation candidates
// (u-, in-, -full/-løs, -rik/-fattig) that count only when the lexicon knows them.

#include <sqlite3.h>

#include <array>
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

// At most 6, without repeats. A lexicon query that fails only drops its candidate.
std::vector<std::string> find_antonyms(sqlite3* db, std::string_view word, std::string_view word_class);

}  // namespace lumora::spellcheck
