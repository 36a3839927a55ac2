#pragma once
// Unicode helpers over UTF-8 text: White_Space trimming, Alphabetic, full case mapping and
// code-point iteration. Invalid UTF-8 bytes read as U+FFFD and never throw.

#include <string>
#include <string_view>
#include <vector>

namespace lumora::unicode {

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_alphanumeric(char32_t c);

std::u32string decode(std::string_view utf8);
// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, surrogates
// or code points past U+10FFFF).
bool valid_utf8(std::string_view utf8);
std::string encode(std::u32string_view cps);
void append_utf8(std::string& out, char32_t c);
// Number of code points.
std::size_t length(std::string_view utf8);

// Trims White_Space code points at both ends.
std::string_view trim(std::string_view utf8);
// Full (context-free, root-locale) case mapping: "ß" upper-cases to "SS".
std::string to_lower(std::string_view utf8);
// Every non-overlapping occurrence of `from`, left to right (an empty `from` changes nothing).
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
std::string to_upper(std::string_view utf8);

}  // namespace lumora::unicode
