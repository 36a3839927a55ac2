#include "spellcheck/phonology.h"

namespace lumora::spellcheck {

// Placeholder until the sound rules land: the upper-cased text.
std::string phonetic_key(std::string_view text, int) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::vector<std::string> phonetic_variants(std::string_view text) {
  if (text.empty()) return {};
  return {phonetic_key(text, 0)};
}

std::string voicing_variant(std::string_view key, bool) { return std::string(key); }

}  // namespace lumora::spellcheck
