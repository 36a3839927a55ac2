/*
 * Provides UTF-8 text helpers built on ICU: decoding to code points, checking, encoding, counting,
 * trimming, case mapping and replacing. Bad byte sequences become U+FFFD when decoding or case
 * mapping. In trim they stop the scan from either side, and in valid_utf8 they make the result
 * false.
 */
#include "core/unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace lumora::unicode {

bool is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || u_isdigit(static_cast<UChar32>(c)); }

std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(s.size());
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  while (i < n) {
    UChar32 c;
    // U8_NEXT moves i past one sequence and sets c negative when the sequence is ill-formed; that
    // becomes U+FFFD.
    U8_NEXT(p, i, n, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

bool valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

// Picks 1 to 4 bytes by the code point's range. For example, U+00E5 gives 0xC0|(0xE5>>6) = 0xC3,
// then 0x80|(0xE5&0x3F) = 0xA5.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) append_utf8(out, c);
  return out;
}

// Counts bytes that are not continuation bytes (10xxxxxx), so "blå" (4 bytes) counts 3.
std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view trim(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t start = 0;
  while (start < n) {
    int32_t i = start;
    UChar32 c;
    U8_NEXT(p, i, n, c);
    // The scan stops at the first non-space or ill-formed sequence, and that sequence is kept.
    if (c < 0 || !is_white_space(static_cast<char32_t>(c))) break;
    start = i;
  }
  int32_t end = n;
  while (end > start) {
    int32_t i = end;
    UChar32 c;
    // U8_PREV steps back one sequence but never before start, so the two scans cannot cross.
    U8_PREV(p, start, i, c);
    if (c < 0 || !is_white_space(static_cast<char32_t>(c))) break;
    end = i;
  }
  return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

template <class Fn>
static std::string map_case(std::string_view s, Fn fn) {
  if (s.empty()) return {};
  UErrorCode err = U_ZERO_ERROR;
  std::u16string src;
  int32_t len16 = 0;
  // The first call only measures: with no buffer it stores the UTF-16 length needed and raises an
  // overflow error, which is cleared before the real conversion.
  u_strFromUTF8WithSub(nullptr, 0, &len16, s.data(), static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &err);
  err = U_ZERO_ERROR;
  src.resize(static_cast<std::size_t>(len16));
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(src.data()), len16, nullptr, s.data(),
                       static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return std::string(s);
  // Three units per source unit plus four leaves room for mappings that lengthen the text.
  std::u16string dst(src.size() * 3 + 4, u'\0');
  err = U_ZERO_ERROR;
  int32_t n = fn(reinterpret_cast<UChar*>(dst.data()), static_cast<int32_t>(dst.size()),
                 reinterpret_cast<const UChar*>(src.data()), static_cast<int32_t>(src.size()), "", &err);
  // On any ICU failure the input comes back unchanged.
  if (U_FAILURE(err)) return std::string(s);
  dst.resize(static_cast<std::size_t>(n));
  std::string out;
  int32_t len8 = 0;
  err = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &len8, reinterpret_cast<const UChar*>(dst.data()), n, &err);
  err = U_ZERO_ERROR;
  out.resize(static_cast<std::size_t>(len8));
  u_strToUTF8(out.data(), len8, nullptr, reinterpret_cast<const UChar*>(dst.data()), n, &err);
  if (U_FAILURE(err)) return std::string(s);
  return out;
}

std::string to_lower(std::string_view s) { return map_case(s, u_strToLower); }
std::string to_upper(std::string_view s) { return map_case(s, u_strToUpper); }

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` returns the text as is.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    // Matches are found left to right without overlap; "aaa" with "aa" replaced by "b" gives "ba".
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace lumora::unicode
