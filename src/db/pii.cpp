/*
 * Replaces personal data in a text one token at a time. The text is decoded to code points and
 * split on white space. Each token's core (the token with leading and trailing characters other
 * than letters, numerals and @ trimmed off) decides what is written: a core holding both @ and a
 * dot gives the e-mail marker, eleven ASCII digits the identity-number marker, and exactly eight
 * ASCII digits with only plus signs besides them the phone marker. Tokens are joined again with
 * single spaces, so runs of white space and line breaks become one space.
 */
#include "db/pii.h"

#include <unicode/uchar.h>

#include <string>

#include "db/commands.h"
#include "core/unicode.h"

namespace lumora::db {
namespace {

constexpr std::string_view kEmailMarker = "[E-POST SLADDET]";
constexpr std::string_view kFnrMarker = "[FØDSELSNUMMER SLADDET]";
constexpr std::string_view kPhoneMarker = "[TELEFON SLADDET]";

// What stays in a token's core: letters, numerals of any script, and the at sign.
bool is_core_char(char32_t c) {
  if (c == U'@' || unicode::is_alphabetic(c)) return true;
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::u32string_view core_of(std::u32string_view token) {
  std::size_t start = 0;
  std::size_t end = token.size();
  while (start < end && !is_core_char(token[start])) ++start;
  while (end > start && !is_core_char(token[end - 1])) --end;
  return token.substr(start, end - start);
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

PiiScrubResult scrub_pii(std::string_view text) {
  PiiScrubResult result;
  result.gdpr_compliant = true;
  const std::u32string cps = unicode::decode(text);
  std::size_t i = 0;
  bool first = true;
  while (i < cps.size()) {
    while (i < cps.size() && unicode::is_white_space(cps[i])) ++i;
    if (i >= cps.size()) break;
    std::size_t j = i;
    while (j < cps.size() && !unicode::is_white_space(cps[j])) ++j;
    const std::u32string_view token(cps.data() + i, j - i);
    i = j;

    const std::u32string_view core = core_of(token);
    std::size_t digits = 0;
    bool digits_and_plus_only = true;
    for (char32_t c : core) {
      if (is_ascii_digit(c))
        ++digits;
      else if (c != U'+')
        digits_and_plus_only = false;
    }

    if (!first) result.sanitized_text.push_back(' ');
    first = false;
    // The order of the tests decides overlaps: "12.03.45-12345" holds eleven digits among other
    // signs and still counts as an identity number.
    if (core.find(U'@') != std::u32string_view::npos && core.find(U'.') != std::u32string_view::npos) {
      result.sanitized_text += kEmailMarker;
      ++result.redacted_email_count;
    } else if (digits == 11) {
      result.sanitized_text += kFnrMarker;
      ++result.redacted_fnr_count;
    } else if (digits == 8 && digits_and_plus_only) {
      result.sanitized_text += kPhoneMarker;
      ++result.redacted_phone_count;
    } else {
      // An unredacted token is written back whole, punctuation included; a redacted one loses its
      // surrounding punctuation with it.
      result.sanitized_text += unicode::encode(token);
    }
  }
  return result;
}

Result<PiiScrubResult> scrub_pii_preview(const std::string& text) { return scrub_pii(text); }

}  // namespace lumora::db
