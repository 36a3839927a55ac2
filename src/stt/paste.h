#pragma once
// Where a finished dictation goes on the desktop: into the program that had the keyboard
// focus, through the desktop's insertion primitives (clipboard, paste key, clipboard put
// back after 400 ms). Installed at start; until then the stand-in below types the text.

#include <functional>
#include <string>

namespace lumora::stt {

using Paster = std::function<void(const std::string& text)>;

void set_dictation_paster(Paster paster);
// Hands `text` to the installed paster; its outcome is not reported.
void paste_dictation(const std::string& text);

// Stand-in until the insertion primitives are installed: xdotool types the text into the
// focused window (the text is one argument after "--"; nothing happens without xdotool).
void type_with_xdotool(const std::string& text);

}  // namespace lumora::stt
