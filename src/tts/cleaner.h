#pragma once
// Turns whatever the user chose to hear into plain Norwegian sentences a speech engine reads
// well: line ends become full stops, abbreviations, signs and units become words, brackets and
// dashes become pauses, decoration, citation marks, web addresses and footnote digits go.

#include <string>
#include <string_view>
#include <vector>

#include "core/unicode.h"

namespace lumora::tts {

inline constexpr std::size_t kMaxSpeechChars = 1200;

// Never fails; "" means nothing to say. At most kMaxSpeechChars code points.
std::string clean_text_for_speech(std::string_view text);

// The runs of characters between Unicode white space.
std::vector<std::u32string_view> split_words(std::u32string_view text);

using unicode::replace_all;

}  // namespace lumora::tts
