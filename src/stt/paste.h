#pragma once
// Where a finished dictation goes on the desktop: into the program that had the keyboard
// focus, through the desktop's insertion primitives (clipboard, paste key, clipboard put
// back after 400 ms). The program installs that at start; without it nothing is pasted.

#include <functional>
#include <string>

namespace lumora::stt {

using Paster = std::function<void(const std::string& text)>;

void set_dictation_paster(Paster paster);
// Hands `text` to the installed paster; its outcome is not reported.
void paste_dictation(const std::string& text);

}  // namespace lumora::stt
