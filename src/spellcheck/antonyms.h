#pragma once
// Opposites: a built-in table of common pairs, and word-formation candidates (u-, in-,
// -full/-løs, -rik/-fattig) that count only when the lexicon knows them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::spellcheck {

struct AntonymRow {
  std::string_view headword;
  std::vector<std::string_view> antonyms;
};

extern const std::array<AntonymRow, 79> BUILTIN_ANTONYMS;

// The table's antonyms of the normalised word `w`, in table order, without repeats.
std::vector<std::string> table_antonyms(std::string_view w);

// Rule candidates for the normalised word `w`, in the order they are tried; empty unless `w`
// is longer than 3 bytes and the word class names an adjective, noun or verb.
std::vector<std::string> antonym_candidates(std::string_view w, std::string_view word_class);

}  // namespace lumora::spellcheck
