#pragma once
// Sound keys of written Norwegian words, so that spellings that sound alike coincide.

#include <string>
#include <string_view>
#include <vector>

namespace lumora::spellcheck {

// `text` in lower case; cluster mode 0 (ordinary reading) to 3.
std::string phonetic_key(std::string_view text, int cluster_mode);
// Distinct, non-empty keys; the first is the word's main key.
std::vector<std::string> phonetic_variants(std::string_view text);
std::string voicing_variant(std::string_view key, bool devoice);

}  // namespace lumora::spellcheck
