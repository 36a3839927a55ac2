#pragma once
// What the program itself does to its two windows: closing the main window only hides it,
// the drag and hide commands, bringing the main window back, remembering it.

#include <atomic>
#include <memory>
#include <string_view>

#include "core/host.h"
#include "core/result.h"

namespace lumora {

// A close request of a window: the main window is hidden instead (true = close cancelled);
// other windows close as usual (false).
bool hide_main_window_on_close(Window& window);
Status hide_window(Window& calling);
Status start_window_drag(Window& calling);
void show_main_window(App& app);
// The first call with the main window wins; later ones and other windows change nothing.
void remember_main_window(const std::shared_ptr<Window>& window);
std::shared_ptr<Window> main_window();

bool on_caret_popup_navigation(std::string_view url);

WebViewWindowSpec caret_popup_window_spec();
Status create_caret_popup_window(App& app);

}  // namespace lumora
