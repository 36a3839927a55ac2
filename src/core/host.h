#pragma once
// What the program needs from the desktop web-view host: windows by label and the
// operations on them, events to pages, folders, running work on the event loop, and ending
// the process. The GTK host implements it; tests and the developer tool use headless ones.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace lumora {

// The labels of the program's two windows.
inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kCaretPopupLabel = "caret-popup";
inline constexpr const char* kMainWindowTitle = "Lumora – Lese- og skrivestøtte";
// The custom URL scheme the host serves the embedded page under: lumora://localhost/...
inline constexpr const char* kAppScheme = "lumora";
// True exactly for URLs of the program's own origin: the application scheme with no host,
// an empty host or "localhost". This host serves the page under no other form.
bool is_app_origin_url(std::string_view url);
// The program itself hid the main window (to the tray); the update supervisor reads it.
inline std::atomic<bool> MAIN_WINDOW_HIDDEN{false};

struct Point {
  double x = 0;
  double y = 0;
};
struct Size {
  double width = 0;
  double height = 0;
};

// Operations are carried out on the event-loop thread; a call from another thread is
// forwarded there, and a query waits for its answer. Sizes and positions given are logical
// pixels; queries answer physical pixels.
class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;

  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Status unminimize() = 0;
  virtual Status set_focus() = 0;
  virtual Status start_dragging() = 0;
  virtual Status set_size(double width, double height) = 0;
  virtual Status set_min_size(std::optional<Size> size) = 0;
  virtual Status set_position(double x, double y) = 0;
  virtual Status set_decorations(bool on) = 0;
  virtual Status set_shadow(bool on) = 0;
  virtual Status set_always_on_top(bool on) = 0;

  virtual Result<double> scale_factor() = 0;
  virtual Result<Point> outer_position() = 0;
  virtual Result<Size> outer_size() = 0;
  virtual Result<Size> inner_size() = 0;
  virtual Result<bool> is_visible() = 0;
  virtual Result<bool> is_minimized() = 0;
  // The X11 window id (0 when the window has none yet).
  virtual std::uint64_t native_handle() = 0;

  // Delivers a named event with a JSON payload text to this window's page.
  virtual Status emit(std::string_view event, std::string payload_json) = 0;
};

// A web-view window the program creates at run time (the host creates `main` itself).
struct WebViewWindowSpec {
  std::string label;
  std::string url;  // relative to the program's own origin, e.g. "index.html?caret=1"
  std::string title;
  Size inner_size{800, 600};
  std::optional<Size> min_size;
  bool visible = true;
  bool transparent = false;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
  bool accept_first_mouse = false;
  bool focus_on_show = true;  // false: shown without taking the keyboard focus
  // Asked before every navigation of the web view; false refuses it.
  std::function<bool(std::string_view url)> navigation_filter;
};

// One entry of the tray menu: an item, a separator, or a submenu (non-empty children).
struct MenuEntry {
  std::string id;
  std::string text;
  bool separator = false;
  std::vector<MenuEntry> children;
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual Status set_text(std::string_view text) = 0;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual Status set_tooltip(std::string_view text) = 0;
  // The item of the menu with this id (nullptr when there is none).
  virtual std::shared_ptr<MenuItem> menu_item(std::string_view id) = 0;
};

struct TraySpec {
  std::string id;
  std::string tooltip;
  std::vector<MenuEntry> menu;
  bool menu_on_left_click = true;
  // Called on the event-loop thread with the id of the chosen item.
  std::function<void(const std::string& id)> on_menu_event;
};

class App {
 public:
  virtual ~App() = default;
  virtual std::shared_ptr<Window> get_window(std::string_view label) = 0;
  virtual std::optional<std::filesystem::path> resource_dir() = 0;
  // The per-user data folder: the roaming data folder joined with the application id.
  virtual std::optional<std::filesystem::path> app_data_dir() = 0;
  // Runs fn on the event-loop thread (at once when already there).
  virtual void run_on_main(std::function<void()> fn) = 0;
  // Ends the process with this exit code; never returns.
  [[noreturn]] virtual void exit_process(int code) = 0;

  // Hosts without windows or a tray of their own (tests, the developer tool) keep these.
  virtual Result<std::shared_ptr<Window>> create_webview_window(const WebViewWindowSpec&) {
    return Err{"Verten kan ikke lage vinduer"};
  }
  virtual Result<std::shared_ptr<TrayIcon>> create_tray(TraySpec) { return Err{"Verten har ikke systemstatusfelt"}; }
  virtual std::shared_ptr<TrayIcon> tray_by_id(std::string_view) { return nullptr; }
};

// Flushes the standard streams and ends the process without running static destructors:
// detached threads may still be using process-wide singletons.
[[noreturn]] void exit_now(int code);

}  // namespace lumora
