/*
 * Commands on the program's own windows. Hiding the main window sets MAIN_WINDOW_HIDDEN, and
 * showing it clears the flag, restores and focuses the window and remembers it. The main window is
 * stored once through call_once and published with a release store. main_window() therefore
 * returns null until then, and afterwards always returns that same window.
 */
#include "lib/windows.h"

#include <mutex>

#include "lib/pending.h"

namespace lumora {

namespace {
std::once_flag g_main_once;
std::shared_ptr<Window>* g_main_window = nullptr;  // set once, never freed
std::atomic<bool> g_main_set{false};
}  // namespace

Status hide_window(Window& calling) {
  if (calling.label() == kMainLabel) MAIN_WINDOW_HIDDEN.exchange(true);
  return calling.hide();
}

Status start_window_drag(Window& calling) { return calling.start_dragging(); }

void show_main_window(App& app) {
  MAIN_WINDOW_HIDDEN.exchange(false);
  auto w = app.get_window(kMainLabel);
  if (!w) return;
  (void)w->show();
  (void)w->unminimize();
  (void)w->set_focus();
  remember_main_window(w);
}

void remember_main_window(const std::shared_ptr<Window>& window) {
  if (!window || window->label() != kMainLabel) return;
  std::call_once(g_main_once, [&] {
    // Kept on the heap and never deleted, so a reader after the acquire load never finds it
    // destroyed.
    g_main_window = new std::shared_ptr<Window>(window);
    g_main_set.store(true, std::memory_order_release);
  });
}

std::shared_ptr<Window> main_window() {
  if (!g_main_set.load(std::memory_order_acquire)) return nullptr;
  return *g_main_window;
}

Status create_caret_popup_window(App&) { return not_yet_available(); }

}  // namespace lumora
