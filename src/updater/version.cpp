/*
 * Reads version texts as three numbers for comparison, and tests whether a text is plain enough to
 * become part of a file name.
 */
#include "updater/version.h"

#include <charconv>

#include "core/unicode.h"

namespace lumora::updater {

namespace {

std::uint32_t read_piece(std::string_view piece) {
  // Any non-digit, or a value past the uint32 range, makes the piece read as 0. One leading '+' is
  // allowed.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return 0;
  }
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
  if (ec != std::errc() || end != piece.data() + piece.size()) return 0;  // overflow
  return v;
}

}  // namespace

VersionTriple parse_version(std::string_view text) {
  std::string_view t = unicode::trim(text);
  while (!t.empty() && t.front() == 'v') t.remove_prefix(1);
  VersionTriple out{0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto dot = t.find('.');
    out[i] = read_piece(t.substr(0, dot));
    if (dot == std::string_view::npos) break;
    t.remove_prefix(dot + 1);
  }
  return out;
}

bool is_newer(std::string_view a, std::string_view b) { return parse_version(a) > parse_version(b); }

// Nothing is trimmed here. "1..2", "1." and "" fail on an empty piece, and "1.2.3.4.5" fails for
// having five pieces.
bool is_safe_version_text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == 'v') ++i;
  int pieces = 0;
  while (true) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == start) return false;
    ++pieces;
    if (i == text.size()) return pieces <= 4;
    if (text[i] != '.') return false;
    ++i;
  }
}

}  // namespace lumora::updater
