#pragma once
// What the program needs from the desktop web-view host: windows by label and the
// operations on them, events to pages, folders, running work on the event loop, and ending
// the process. The GTK host implements it; tests and the developer tool use headless ones.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace lumora {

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
};

// Flushes the standard streams and ends the process without running static destructors:
// detached threads may still be using process-wide singletons.
[[noreturn]] void exit_now(int code);

}  // namespace lumora
