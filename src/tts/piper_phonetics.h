#pragma once
// Rewrites a cleaned text for the Norwegian neural voice, which reads short function words
// and many loanwords wrongly: fixed respellings first, then the built-in pronunciation list.

#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora::tts {

using PronunciationMap = std::unordered_map<std::string, std::string>;

// The compiled-in list: key TAB respelling, one pair per line, sorted by key.
std::string_view pronunciation_list_text();
// Reads a list of that form: a line without TAB is skipped, key and respelling are trimmed,
// further TABs belong to the respelling, a later key replaces an earlier one.
PronunciationMap parse_pronunciation_list(std::string_view text);
// The process-wide map, built from the compiled-in list on first use (thread-safe).
const PronunciationMap& load_pronunciation_map();

// Word by word; sentence starts and upper-case words keep a capital first letter.
std::string respell_for_piper(std::string_view text);
// What goes to the engine's standard input: respelled, ends with . ! or ? and a newline.
std::string prepare_piper_text(std::string_view cleaned);

}  // namespace lumora::tts
