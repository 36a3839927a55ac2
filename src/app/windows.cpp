#include "app/windows.h"

#include <mutex>
#include <optional>


namespace lumora {

namespace {
std::once_flag g_main_once;
std::shared_ptr<Window>* g_main_window = nullptr;  // set once, never freed
std::atomic<bool> g_main_set{false};
}  // namespace

bool hide_main_window_on_close(Window& window) {
  if (window.label() != kMainLabel) return false;
  MAIN_WINDOW_HIDDEN.exchange(true);
  (void)window.hide();
  return true;
}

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
    g_main_window = new std::shared_ptr<Window>(window);
    g_main_set.store(true, std::memory_order_release);
  });
}

std::shared_ptr<Window> main_window() {
  if (!g_main_set.load(std::memory_order_acquire)) return nullptr;
  return *g_main_window;
}

bool on_caret_popup_navigation(std::string_view url) { return is_app_origin_url(url); }

WebViewWindowSpec caret_popup_window_spec() {
  WebViewWindowSpec desc;
  desc.label = kCaretPopupLabel;
  desc.url = "index.html?caret=1";
  desc.title = "Lumora Skrivestøtte";
  desc.inner_size = {450, 160};
  desc.visible = false;
  desc.transparent = true;
  desc.decorations = false;
  desc.always_on_top = true;
  desc.skip_taskbar = true;
  desc.shadow = false;
  desc.accept_first_mouse = true;
  desc.focus_on_show = false;
  desc.navigation_filter = on_caret_popup_navigation;
  return desc;
}

Status create_caret_popup_window(App& app) {
  auto made = app.create_webview_window(caret_popup_window_spec());
  if (!made) return Err{made.error()};
  return ok_status();
}

}  // namespace lumora
