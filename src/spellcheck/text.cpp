#include "spellcheck/text.h"

#include "core/unicode.h"
#include "spellcheck/phonology.h"

namespace lumora::spellcheck {

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos || from.empty()) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string fold_norm(std::string_view lowered) {
  return replace_all(replace_all(replace_all(lowered, "æ", "ae"), "ø", "o"), "å", "a");
}

std::string norm_word_of(std::string_view word) { return fold_norm(unicode::to_lower(word)); }

std::string main_phonetic_key(std::string_view word) {
  auto keys = phonetic_variants(word);
  return keys.empty() ? std::string() : keys.front();
}

std::string trim_lower(std::string_view s) { return unicode::to_lower(unicode::trim(s)); }

}  // namespace lumora::spellcheck
