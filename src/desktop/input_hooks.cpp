#include "desktop/input_hooks.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "desktop/accessibility.h"
#include "desktop/commands.h"
#include "desktop/keyboard_watch.h"
#include "desktop/live_typing.h"

namespace lumora::desktop {

namespace {

std::atomic<InputObserverLoop> observer_loop{nullptr};

// A sequence lock, so the hook thread never waits for the GUI thread: an odd sequence
// means a write is under way.
struct MainRectStore {
  std::mutex writer;
  std::atomic<std::uint32_t> seq{0};
  std::atomic<bool> present{false};
  std::atomic<double> x{0}, y{0}, width{0}, height{0};
};
MainRectStore& main_rect_store() {
  static MainRectStore store;
  return store;
}

bool in_grown_rect(Point p, double x, double y, double w, double h, double grow) {
  return p.x >= x - grow && p.x <= x + w + grow && p.y >= y - grow && p.y <= y + h + grow;
}

}  // namespace

void report_hook_start_failure() {
  std::fputs(kHookStartFailedLine, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void set_input_observer(InputObserverLoop loop) { observer_loop.store(loop); }

void run_input_hooks() {
  if (auto loop = observer_loop.load()) loop();
  else report_hook_start_failure();
}

void start_input_hook_thread() {
  if (INPUT_HOOK_STARTED.exchange(true)) return;
  // Failing to create the thread is fatal at start-up: the exception goes to the caller.
  std::thread(run_input_hooks).detach();
}

void set_main_window_rect(std::optional<LogicalRect> rect) {
  MainRectStore& s = main_rect_store();
  std::lock_guard<std::mutex> l(s.writer);
  const std::uint32_t start = s.seq.load(std::memory_order_relaxed);
  s.seq.store(start + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  s.present.store(rect.has_value(), std::memory_order_relaxed);
  const LogicalRect r = rect.value_or(LogicalRect{});
  s.x.store(r.x, std::memory_order_relaxed);
  s.y.store(r.y, std::memory_order_relaxed);
  s.width.store(r.width, std::memory_order_relaxed);
  s.height.store(r.height, std::memory_order_relaxed);
  s.seq.store(start + 2, std::memory_order_release);
}

void set_main_window_geometry(Point outer_position, Size outer_size, double scale_factor) {
  const double scale = scale_factor > 1 ? scale_factor : 1;
  set_main_window_rect(LogicalRect{outer_position.x / scale, outer_position.y / scale,
                                   outer_size.width / scale, outer_size.height / scale});
}

std::optional<LogicalRect> main_window_rect() {
  MainRectStore& s = main_rect_store();
  // A writer only ever holds the sequence odd for a few stores; give up rather than wait.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::uint32_t before = s.seq.load(std::memory_order_acquire);
    if (before & 1u) continue;
    const bool present = s.present.load(std::memory_order_relaxed);
    LogicalRect r{s.x.load(std::memory_order_relaxed), s.y.load(std::memory_order_relaxed),
                  s.width.load(std::memory_order_relaxed), s.height.load(std::memory_order_relaxed)};
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.seq.load(std::memory_order_relaxed) != before) continue;
    if (!present) return std::nullopt;
    return r;
  }
  return std::nullopt;
}

bool point_near_caret_popup(Point p) {
  if (!CARET_POPUP_VISIBLE.load()) return false;
  return in_grown_rect(p, static_cast<double>(CARET_POPUP_RECT.x.load()),
                       static_cast<double>(CARET_POPUP_RECT.y.load()),
                       static_cast<double>(CARET_POPUP_RECT.width.load()),
                       static_cast<double>(CARET_POPUP_RECT.height.load()), 12);
}

bool point_near_main_window(Point p) {
  const auto r = main_window_rect();
  return r && in_grown_rect(p, r->x, r->y, r->width, r->height, 8);
}

void note_key_target(std::uint64_t window, std::uint32_t pid, Point p) {
  TARGET_PID.store(pid);
  if (TARGET_WINDOW.exchange(window) != window) {
    // The caret the bus told belongs to the window before; the watch follows the new one.
    forget_accessible_caret();
    wake_keyboard_watch();
  }
  if (point_near_caret_popup(p) || point_near_main_window(p) || p.x <= 1 || p.y <= 1) return;
  CARET_ANCHOR.x.store(saturating_i64(p.x));
  CARET_ANCHOR.y.store(saturating_i64(p.y));
}

void note_button_down(Point p) {
  if (point_near_caret_popup(p) || point_near_main_window(p)) return;
  note_pointer_click(p.x, p.y);
}

}  // namespace lumora::desktop
