#pragma once
// What the program itself does to its two windows: closing the main window only hides it,
// the drag and hide commands, bringing the main window back, remembering it.

#include <atomic>
#include <memory>

#include "lib/host.h"
#include "lib/result.h"

namespace lumora {

inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kCaretPopupLabel = "caret-popup";

// The program itself hid the main window (to the tray).
inline std::atomic<bool> MAIN_WINDOW_HIDDEN{false};

Status hide_window(Window& calling);
Status start_window_drag(Window& calling);
void show_main_window(App& app);
// The first call with the main window wins; later ones and other windows change nothing.
void remember_main_window(const std::shared_ptr<Window>& window);
std::shared_ptr<Window> main_window();

Status create_caret_popup_window(App& app);

}  // namespace lumora
