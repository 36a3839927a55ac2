#pragma once
// Small text helpers shared by the spelling rules and the lexicon queries.

#include <string>
#include <string_view>

#include "core/unicode.h"

namespace lumora::spellcheck {

using unicode::replace_all;

// The lexicon's folded spelling of lower-case text: "æ" as "ae", "ø" as "o", "å" as "a".
std::string fold_norm(std::string_view lowered);

// `norm_word` of a headword: lower-cased, then folded.
std::string norm_word_of(std::string_view word);

// The key the lexicon stores for a headword: the first of its sound-key variants.
std::string main_phonetic_key(std::string_view word);

// Trimmed of White_Space and lower-cased (full Unicode lower-casing).
std::string trim_lower(std::string_view s);

}  // namespace lumora::spellcheck
