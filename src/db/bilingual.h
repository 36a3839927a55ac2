#pragma once
// Translations between Norwegian and the foreign languages of the lexicon, found from either
// side, from a transliteration or from a form in a conjugation table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace lumora::db {

class Statement;

// Exactly a JSON array of {label, form, transliteration?} objects; anything else gives [].
std::vector<ForeignConjugationItem> parse_conjugations(std::string_view json);

struct BilingualPatterns {
  std::string prefix;       // q%
  std::string capitalised;  // Q% with the first character upper-cased (maybe several characters)
  std::string contains;     // %q%
};
BilingualPatterns bilingual_patterns(std::string_view q);

// The next readable row of the running lookup statement, turned so that the side matching
// `q` is the source side; none at the end of the rows or on a failing step.
std::optional<BilingualEntry> next_bilingual_entry(Statement& stmt, std::string_view q);

}  // namespace lumora::db
