#pragma once
// The caret popup's size and place next to the caret (clear of the main window, inside the
// work area of the monitor under the caret), showing it without taking the keyboard focus,
// pinning it; and the main window's sizes for its three layouts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/accessibility.h"
#include "desktop/flags.h"
#include "desktop/input_hooks.h"
#include "core/host.h"
#include "core/result.h"

namespace lumora::desktop {

inline constexpr const char* kCaretPopupWindow = "caret-popup";

// A rectangle of the screen the popup must stay in, logical pixels.
struct ScreenArea {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
// Taken when no work area can be had.
inline constexpr ScreenArea kFallbackScreen{0, 0, 1440, 900};

// The work area of the monitor under a point; installed by the display adapter.
using WorkAreaSource = std::function<std::optional<ScreenArea>(double x, double y)>;
void set_work_area_source(WorkAreaSource source);
ScreenArea work_area_at(double x, double y);

// The frame of a window on screen (the window the pupil types into); installed by the display
// adapter.
using WindowFrameSource = std::function<std::optional<ScreenArea>(std::uint64_t window)>;
void set_window_frame_source(WindowFrameSource source);

Size caret_popup_size(std::uint64_t count, bool compact);

// The spot the popup is placed next to: the caret from the accessibility bus (its line's
// lower edge counts as the bottom of a 28 pixel high pointer, so the popup opens just under
// the line), else the pointer at the last key kept inside the frame of the window typed
// into, else that pointer as it is.
Point caret_anchor(const std::optional<CaretBox>& caret, Point pointer, const std::optional<ScreenArea>& target_frame);

// A position the page asks for, kept inside the work area of the monitor it names (or the
// nearest one) so that a popup of `size` stays on screen; not-a-number counts as the area's
// edge.
Point clamp_to_work_area(double x, double y, Size size);

// Hides the popup from any thread (a closed or abandoned target window); nothing before the
// popup was first updated.
void hide_caret_popup();

struct PopupPlacementInput {
  Point anchor;
  std::optional<LogicalRect> main_window;
  ScreenArea area = kFallbackScreen;
};
// Below the caret (above it when the list would run off the bottom), clamped sideways, then
// moved below or above the main window when it would overlap it.
Point place_caret_popup_at(double width, double height, const PopupPlacementInput& in);
// The same from the process state: a pinned position when there is one, else the anchor,
// the main window and the work area under the anchor.
Point place_caret_popup(double width, double height);

struct PillLayout {
  enum class Kind { micro, compact, full } kind = Kind::compact;
  std::optional<Size> min_size;
  bool decorations = false;
  bool shadow = false;
  bool always_on_top = true;
  Size size;
};
struct PillModeRequest;
PillLayout pill_layout(const PillModeRequest& request);

}  // namespace lumora::desktop
