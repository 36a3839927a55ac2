#pragma once
// Dictionary lookup: one headword for what the user typed, with its article, inflections,
// antonyms and cross references; compound analysis when no headword matches.

#include <string>
#include <string_view>
#include <vector>

namespace lumora::db {

// Exactly a JSON array of texts; anything else (bad JSON, a non-text item) gives [].
std::vector<std::string> parse_text_list(std::string_view json);

}  // namespace lumora::db
