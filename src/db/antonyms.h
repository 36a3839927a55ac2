#pragma once
// Antonyms of a dictionary entry: the built-in table, then rule-made opposites that the
// lexicon knows as headwords (either written standard, any word class).

#include <string>
#include <string_view>
#include <vector>

#include "db/lexicon.h"

namespace lumora::db {

inline constexpr std::size_t kAntonymLimit = 6;

// Never fails: a candidate whose lookup fails is dropped.
std::vector<std::string> find_antonyms(const Lexicon& lexicon, std::string_view word, std::string_view word_class);

}  // namespace lumora::db
