// The phonetic keys and the weighted spelling distance on any bytes. The input is split at
// its first NUL into two words. Checked: the variants are distinct and non-empty, and the
// distance is symmetric, non-negative and 0 from a word to itself.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "spellcheck/distance.h"
#include "spellcheck/phonology.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora::spellcheck;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view a = input.substr(0, cut);
  const std::string_view b = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  for (int mode = 0; mode < 4; ++mode) {
    const std::string key = phonetic_key(a, mode);
    (void)voicing_variant(key, true);
    (void)voicing_variant(key, false);
  }
  const auto variants = phonetic_variants(a);
  std::set<std::string> distinct;
  for (const auto& v : variants) {
    if (v.empty() || !distinct.insert(v).second) std::abort();
  }

  const float ab = weighted_distance(a, b);
  const float ba = weighted_distance(b, a);
  if (!(ab >= 0.0f) || ab != ba) std::abort();
  if (weighted_distance(a, a) != 0.0f) std::abort();
  return 0;
}
