/*
 * Computes an optimal-string-alignment edit distance over decoded code points with fractional
 * costs: insertion and deletion cost 1, substitution 1 unless the folded letters form a listed
 * cheap pair (0.35), and swapping two neighbouring letters 0.6. The table is one flat (m+1)×(n+1)
 * vector indexed i*w+j.
 */
#include "spellcheck/distance.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/unicode.h"

namespace lumora::spellcheck {

namespace {

// Unordered pairs whose substitution costs 0.35 instead of 1.0.
constexpr char32_t kCheapSubstitutions[][2] = {
    {U'a', U'æ'}, {U'b', U'd'}, {U'b', U'p'}, {U'c', U's'}, {U'd', U'p'}, {U'd', U't'}, {U'e', U'æ'},
    {U'e', U'i'}, {U'f', U'v'}, {U'g', U'j'}, {U'g', U'k'}, {U'i', U'y'}, {U'm', U'n'}, {U'o', U'u'},
    {U'o', U'å'}, {U'o', U'ø'}, {U's', U'z'}, {U'u', U'y'}, {U'y', U'ø'},
};

char32_t fold(char32_t c) {
  if (c < 0xC0) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

bool cheap(char32_t a, char32_t b) {
  for (const auto& p : kCheapSubstitutions)
    if ((p[0] == a && p[1] == b) || (p[0] == b && p[1] == a)) return true;
  return false;
}

}  // namespace

float weighted_distance(std::string_view a_text, std::string_view b_text) {
  const std::u32string a = unicode::decode(a_text);
  const std::u32string b = unicode::decode(b_text);
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0) return static_cast<float>(n);
  if (n == 0) return static_cast<float>(m);

  const std::size_t w = n + 1;
  std::vector<float> d((m + 1) * w);
  for (std::size_t i = 0; i <= m; ++i) d[i * w] = static_cast<float>(i);
  for (std::size_t j = 0; j <= n; ++j) d[j] = static_cast<float>(j);

  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t j = 1; j <= n; ++j) {
      const char32_t ca = a[i - 1];
      const char32_t cb = b[j - 1];
      float s = 0.0f;
      // Equality is tested before folding, and no pair maps a letter to itself, so "A" against "a"
      // costs the full 1.0; "bil" against "dil" costs 0.35.
      if (ca != cb) s = cheap(fold(ca), fold(cb)) ? 0.35f : 1.0f;
      float best = std::min({d[(i - 1) * w + (j - 1)] + s, d[(i - 1) * w + j] + 1.0f, d[i * w + (j - 1)] + 1.0f});
      // Transposition: "ab" against "ba" costs 0.6 instead of 2.0.
      if (i > 1 && j > 1 && ca == b[j - 2] && a[i - 2] == cb)
        best = std::min(best, d[(i - 2) * w + (j - 2)] + 0.6f);
      d[i * w + j] = best;
    }
  }
  return d[m * w + n];
}

}  // namespace lumora::spellcheck
