#pragma once
// Full-text search: headwords whose article (definition, examples, synonyms) holds the query
// as a whole word, or, for queries longer than three bytes, as the start of a word.

#include <string_view>

namespace lumora::db {

// Tokens are runs of ASCII letters, alphabetic characters from U+00AA up, and "-"; the text
// is lower-cased first. True when a token equals `word`, or begins with it when `word` is
// longer than three bytes.
bool text_has_word(std::string_view text, std::string_view word);

}  // namespace lumora::db
