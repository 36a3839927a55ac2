/*
 * Builds the lexicon's stored forms of a word: its folded spelling, its main sound key and a
 * trimmed lower-case copy.
 */
#include "spellcheck/text.h"

#include "core/unicode.h"
#include "spellcheck/phonology.h"

namespace lumora::spellcheck {

std::string fold_norm(std::string_view lowered) {
  return replace_all(replace_all(replace_all(lowered, "æ", "ae"), "ø", "o"), "å", "a");
}

std::string norm_word_of(std::string_view word) { return fold_norm(unicode::to_lower(word)); }

std::string main_phonetic_key(std::string_view word) {
  auto keys = phonetic_variants(word);
  // A blank word has no keys and gives an empty string.
  return keys.empty() ? std::string() : keys.front();
}

std::string trim_lower(std::string_view s) { return unicode::to_lower(unicode::trim(s)); }

}  // namespace lumora::spellcheck
