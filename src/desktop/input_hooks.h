#pragma once
// The platform-neutral half of the input hooks: starting the hook thread, what a key or a
// click of another program does to the target window and the caret anchor, and the main
// window's rectangle that the hooks stay clear of. The platform adapter observes the
// display and registers its loop here; this library never talks to the display itself.

#include <cstdint>
#include <optional>

#include "desktop/flags.h"
#include "core/host.h"

namespace lumora::desktop {

// Written to standard error once when observation cannot start; the program keeps running.
inline constexpr const char* kHookStartFailedLine =
    "X11 RECORD-utvidelsen feilet under oppstart av X11 tastaturovervåking";
void report_hook_start_failure();

// The platform's observation loop: runs on the hook thread for as long as the process
// lives and returns only when observation cannot start or the display is gone.
using InputObserverLoop = void (*)();
void set_input_observer(InputObserverLoop loop);

void start_input_hook_thread();
void run_input_hooks();

struct LogicalRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Kept current by the GUI thread whenever the main window moves, resizes or goes away;
// read by the hook thread without waiting.
void set_main_window_rect(std::optional<LogicalRect> rect);
// The same from the host's physical outer position and size: divided by the scale factor
// when that is above 1.
void set_main_window_geometry(Point outer_position, Size outer_size, double scale_factor);
std::optional<LogicalRect> main_window_rect();

// The pointer rests on the shown caret popup (grown by 12) or the main window (grown by 8).
bool point_near_caret_popup(Point p);
bool point_near_main_window(Point p);

// A key went down in `window`, a window of another program owned by process `pid` (0 when
// unknown), with the pointer at `p`.
void note_key_target(std::uint64_t window, std::uint32_t pid, Point p);
// Button 1 or 3 went down with the pointer at `p`, whichever program is in front.
void note_button_down(Point p);

}  // namespace lumora::desktop
