#pragma once
// Opposites of a headword for its dictionary entry: the built-in table and the word-formation
// candidates (spellcheck/antonyms.h) that this lexicon has as headwords.

#include <string>
#include <string_view>
#include <vector>

#include "db/lexicon.h"

namespace lumora::db {

// At most 6, without repeats. A lexicon query that fails only drops its candidate.
std::vector<std::string> find_antonyms(const Lexicon& lexicon, std::string_view word, std::string_view word_class);

}  // namespace lumora::db
