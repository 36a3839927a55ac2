/*
 * In-memory Window and App for tests. Each FakeWindow operation, under the window's mutex, appends
 * its name to ops and applies its effect to public fields. Setting fail_with makes every such
 * operation fail with no change. FakeApp keeps windows by label, runs main-thread work at once on
 * the caller's thread and returns whatever directories were set.
 */
#pragma once
// A host without a display: windows that remember what was done to them, events collected
// per window. Tests and the developer tool use it.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/host.h"

namespace lumora::fake {

class FakeWindow : public Window {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {}
  std::string label() const override { return label_; }

  // Showing also clears minimized, so a shown window reads as restored.
  Status show() override { return record("show", [&] { visible = true; minimized = false; }); }
  Status hide() override { return record("hide", [&] { visible = false; }); }
  Status unminimize() override { return record("unminimize", [&] { minimized = false; }); }
  Status set_focus() override { return record("set_focus", [] {}); }
  Status start_dragging() override { return record("start_dragging", [] {}); }
  Status set_size(double w, double h) override { return record("set_size", [&] { inner = {w, h}; }); }
  Status set_min_size(std::optional<Size> s) override { return record("set_min_size", [&] { min_size = s; }); }
  Status set_position(double x, double y) override { return record("set_position", [&] { position = {x, y}; }); }
  Status set_decorations(bool on) override { return record("set_decorations", [&] { decorations = on; }); }
  Status set_shadow(bool on) override { return record("set_shadow", [&] { shadow = on; }); }
  Status set_always_on_top(bool on) override { return record("set_always_on_top", [&] { always_on_top = on; }); }

  Result<double> scale_factor() override { return scale; }
  // Position and size are kept in logical units and multiplied by scale. Example: scale 2 and
  // inner {860, 54} report {1720, 108}. Outer size equals inner size, so no frame is modelled.
  Result<Point> outer_position() override { return Point{position.x * scale, position.y * scale}; }
  Result<Size> outer_size() override { return Size{inner.width * scale, inner.height * scale}; }
  Result<Size> inner_size() override { return Size{inner.width * scale, inner.height * scale}; }
  Result<bool> is_visible() override { return visible; }
  Result<bool> is_minimized() override { return minimized; }
  std::uint64_t native_handle() override { return 0; }

  // Not routed through record: fail_with does not affect emit, and events are kept apart from ops.
  Status emit(std::string_view event, std::string payload) override {
    std::lock_guard<std::mutex> l(mutex);
    events.emplace_back(std::string(event), std::move(payload));
    return ok_status();
  }

  // Makes every window operation fail with this text.
  std::optional<std::string> fail_with;

  std::mutex mutex;
  std::vector<std::string> ops;
  std::vector<std::pair<std::string, std::string>> events;
  bool visible = true;
  bool minimized = false;
  bool decorations = false;
  bool shadow = false;
  // Defaults match a small undecorated always-on-top window of 860 by 54.
  bool always_on_top = true;
  double scale = 1.0;
  Point position{0, 0};
  Size inner{860, 54};
  std::optional<Size> min_size;

 private:
  template <class Fn>
  Status record(const char* op, Fn fn) {
    std::lock_guard<std::mutex> l(mutex);
    // On failure neither ops nor the state changes.
    if (fail_with) return Err{*fail_with};
    ops.emplace_back(op);
    fn();
    return ok_status();
  }
  std::string label_;
};

class FakeApp : public App {
 public:
  std::shared_ptr<Window> get_window(std::string_view label) override {
    auto it = windows.find(std::string(label));
    return it == windows.end() ? nullptr : it->second;
  }
  std::shared_ptr<FakeWindow> add_window(const std::string& label) {
    auto w = std::make_shared<FakeWindow>(label);
    // A second window under the same label replaces the first in the map.
    windows[label] = w;
    return w;
  }
  std::optional<std::filesystem::path> resource_dir() override { return resources; }
  std::optional<std::filesystem::path> app_data_dir() override { return data; }
  void run_on_main(std::function<void()> fn) override { fn(); }
  [[noreturn]] void exit_process(int code) override { exit_now(code); }

  std::map<std::string, std::shared_ptr<FakeWindow>> windows;
  std::optional<std::filesystem::path> resources;
  std::optional<std::filesystem::path> data;
};

}  // namespace lumora::fake
