/*
 * Places and shows the caret popup, a small window listing suggestions near where the pupil types,
 * and sizes the main window for its three layouts. update_caret_popup is the entry point: it sizes
 * the popup from the suggestion count, then either follows the caret (caret_anchor, work_area_at,
 * place_caret_popup_at) or keeps a pinned position held in PINNED_POPUP_POSITION. The screen
 * geometry comes from the work-area and window-frame sources set through their slots.
 * set_pill_mode applies the main window's hints through a per-window cache so that unchanged hints
 * are not sent again.
 */
#include "desktop/caret_popup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "desktop/commands.h"
#include "desktop/keyboard_watch.h"
#include "desktop/live_typing.h"

#include "core/port_slot.h"

namespace lumora::desktop {

namespace {

PortSlot<WorkAreaSource>& source_slot() {
  static PortSlot<WorkAreaSource> s;
  return s;
}

PortSlot<WindowFrameSource>& frame_slot() {
  static PortSlot<WindowFrameSource> s;
  return s;
}

// The application the popup belongs to, once the page first updated it; it lives as long
// as the process.
std::atomic<App*> popup_app{nullptr};

// Rounded half away from zero, saturating.
std::int64_t round_away(double v) { return saturating_i64(std::round(v)); }

// A missing scale factor, or one below 1, counts as 1 so that positions are never divided by zero
// or enlarged.
double usable_scale(Window& w) {
  auto s = w.scale_factor();
  return s && s.value() >= 1 ? s.value() : 1.0;
}

// The popup's outer position in logical pixels; (0, 0) when it cannot be had.
Point logical_outer_position(Window& w) {
  const double scale = usable_scale(w);
  auto p = w.outer_position();
  if (!p) return Point{0, 0};
  return Point{p.value().x / scale, p.value().y / scale};
}

// The pinned coordinates are integers, so this matches the `>= 1` test in update_caret_popup; (0,
// 0) means no pin has been stored.
bool pinned_position_set() { return PINNED_POPUP_POSITION.x.load() > 0 || PINNED_POPUP_POSITION.y.load() > 0; }

// The window hints last applied per window: X11 window managers may remap a window whose
// decorations or type change, so an unchanged hint is not set again.
struct AppliedHints {
  std::optional<bool> decorations;
  std::optional<bool> shadow;
  std::optional<bool> always_on_top;
  std::optional<std::optional<Size>> min_size;
};
std::mutex hints_mutex;
std::map<std::string, AppliedHints>& applied_hints() {
  static std::map<std::string, AppliedHints> m;
  return m;
}

bool same_size(const std::optional<Size>& a, const std::optional<Size>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->width == b->width && a->height == b->height);
}

}  // namespace

void set_work_area_source(WorkAreaSource source) {
  source_slot().set(std::move(source));
}

ScreenArea work_area_at(double x, double y) {
  const WorkAreaSource source = source_slot().get();
  if (source) {
    // An area with no width or height is treated like no answer at all.
    if (auto area = source(x, y); area && area->width > 0 && area->height > 0) return *area;
  }
  return kFallbackScreen;
}

void set_window_frame_source(WindowFrameSource source) { frame_slot().set(std::move(source)); }

Point caret_anchor(const std::optional<CaretBox>& caret, Point pointer, const std::optional<ScreenArea>& frame) {
  // The anchor sits 28 above the caret's bottom edge because the placement adds 28 back. For
  // example, a caret at y 100 with height 20 gives an anchor of 92, and the popup goes below it at
  // 92 + 28 + 6 = 126, which is 6 under the caret.
  if (caret) return Point{caret->x, caret->y + caret->height - 28};
  if (frame && frame->width > 0 && frame->height > 0) {
    // Without a caret, a pointer outside the target window is pulled onto its nearest edge pixel.
    return Point{std::clamp(pointer.x, frame->x, frame->x + frame->width - 1),
                 std::clamp(pointer.y, frame->y, frame->y + frame->height - 1)};
  }
  return pointer;
}

Point clamp_to_work_area(double x, double y, Size size) {
  // A non-finite coordinate is probed at 0 only to choose the screen; the clamp below still
  // handles the value itself.
  const double probe_x = std::isfinite(x) ? x : 0;
  const double probe_y = std::isfinite(y) ? y : 0;
  const ScreenArea a = work_area_at(probe_x, probe_y);
  auto clamp_axis = [](double v, double low, double extent, double length) {
    // When the popup is larger than the area, high falls to low, so the popup starts at the area's
    // edge rather than getting an inverted range. NaN also lands on low, and an infinity is
    // clamped to a bound.
    const double high = std::max(low, low + extent - length);
    if (std::isnan(v)) return low;
    return std::clamp(v, low, high);
  };
  return Point{clamp_axis(x, a.x, a.width, size.width), clamp_axis(y, a.y, a.height, size.height)};
}

void hide_caret_popup() {
  App* app = popup_app.load();
  if (!app) return;
  (void)update_caret_popup(*app, false, 0, std::nullopt, std::nullopt);
}

Size caret_popup_size(std::uint64_t count, bool compact) {
  // Rows stop at 12, so 5 suggestions give 5 × 39 + 44 = 239 pixels of height and 20 give 512.
  const double rows = static_cast<double>(std::min<std::uint64_t>(count, 12));
  return Size{compact ? 270.0 : 480.0, rows * 39 + 44};
}

Point place_caret_popup_at(double w, double h, const PopupPlacementInput& in) {
  const ScreenArea& a = in.area;
  const double top = a.y;
  const double bottom = a.y + a.height;
  const double ax = in.anchor.x, ay = in.anchor.y;
  const double below = ay + 28 + 6;
  const double above = ay - h - 6;
  // The popup goes above the caret only if that leaves 36 pixels at the top and below would
  // overflow a 16-pixel bottom margin. For example, in an area from 0 to 1000 with an anchor at
  // 900 and h = 239, below is 934, and 239 + 934 + 16 = 1189 > 1000, so above = 655 is used.
  double y = (above >= top + 36 && h + below + 16 > bottom) ? above : below;
  const double left = a.x + 12;
  const double right = std::max(a.x + a.width - w - 12, left);
  // The popup is kept 12 pixels inside both sides; when it is wider than the area, right equals
  // left and it sits at the left margin.
  const double x = std::clamp(ax + 8, left, right);
  if (in.main_window) {
    const LogicalRect& m = *in.main_window;
    const bool overlaps =
        x < m.x + m.width + 8 && y < m.y + m.height + 8 && x + w > m.x - 8 && y + h > m.y - 8;
    if (overlaps) {
      // If the popup meets the main window within an 8-pixel gap, it moves below that window, else
      // above it; when neither fits, it stays where it was.
      if (h + (m.y + m.height + 8) + 16 <= bottom) y = m.y + m.height + 8;
      else if (m.y - h - 8 >= top + 36) y = m.y - h - 8;
    }
  }
  return Point{x, y};
}

Point place_caret_popup(double w, double h) {
  if (!CARET_POPUP_FOLLOWS_CARET.load() && pinned_position_set()) {
    return Point{static_cast<double>(PINNED_POPUP_POSITION.x.load()), static_cast<double>(PINNED_POPUP_POSITION.y.load())};
  }
  PopupPlacementInput in;
  const Point pointer{static_cast<double>(CARET_ANCHOR.x.load()), static_cast<double>(CARET_ANCHOR.y.load())};
  std::optional<ScreenArea> frame;
  const std::optional<CaretBox> caret = accessible_caret();
  if (!caret) {
    // The target window's frame is fetched only when the bus gave no caret, since the caret wins
    // in caret_anchor.
    if (const WindowFrameSource source = frame_slot().get(); source && TARGET_WINDOW.load() != 0)
      frame = source(TARGET_WINDOW.load());
  }
  in.anchor = caret_anchor(caret, pointer, frame);
  in.main_window = main_window_rect();
  in.area = work_area_at(in.anchor.x, in.anchor.y);
  return place_caret_popup_at(w, h, in);
}

Status update_caret_popup(App& app, bool visible, std::uint64_t count,
                          const std::optional<std::vector<std::string>>& words, std::optional<bool> compact) {
  // Remembered so that hide_caret_popup, which gets no App, can reach the popup later.
  popup_app.store(&app);
  auto popup = app.get_window(kCaretPopupWindow);
  if (!popup) return ok_status();
  if (!visible || count == 0) {
    set_suggestions({});
    CARET_POPUP_VISIBLE.store(false);
    sync_key_grab();
    (void)popup->hide();
    return ok_status();
  }
  // With no words given, the popup keeps the suggestions it already has; likewise a missing
  // `compact` keeps the last mode.
  if (words) set_suggestions(*words);
  if (compact) CARET_POPUP_COMPACT.store(*compact);
  const Size size = caret_popup_size(count, CARET_POPUP_COMPACT.load());
  Point pos;
  const bool follows = CARET_POPUP_FOLLOWS_CARET.load();
  if (follows) {
    pos = place_caret_popup(size.width, size.height);
  } else {
    const Point current = logical_outer_position(*popup);
    // A pinned popup that is already on screen keeps wherever it now is, including a place the
    // pupil dragged it to, and that place becomes the pin.
    if (current.x > 0 || current.y > 0) {
      PINNED_POPUP_POSITION.x.store(round_away(current.x));
      PINNED_POPUP_POSITION.y.store(round_away(current.y));
      pos = current;
    } else if (PINNED_POPUP_POSITION.x.load() >= 1 || PINNED_POPUP_POSITION.y.load() >= 1) {
      pos = Point{static_cast<double>(PINNED_POPUP_POSITION.x.load()), static_cast<double>(PINNED_POPUP_POSITION.y.load())};
    } else {
      // With no pin stored yet, the first pinned showing is placed as if it followed the caret,
      // and that spot is then kept.
      pos = place_caret_popup(size.width, size.height);
      PINNED_POPUP_POSITION.x.store(round_away(pos.x));
      PINNED_POPUP_POSITION.y.store(round_away(pos.y));
    }
  }
  CARET_POPUP_RECT.x.store(saturating_i64(std::trunc(pos.x)));
  CARET_POPUP_RECT.y.store(saturating_i64(std::trunc(pos.y)));
  CARET_POPUP_RECT.width.store(saturating_i64(size.width));
  CARET_POPUP_RECT.height.store(saturating_i64(size.height));
  (void)popup->set_size(size.width, size.height);
  // A pinned popup that is already showing is not moved, so only its size changes between updates.
  if (follows || !CARET_POPUP_VISIBLE.load()) (void)popup->set_position(pos.x, pos.y);
  CARET_POPUP_VISIBLE.store(true);
  sync_key_grab();
  // The popup window never takes the keyboard focus (built so by the host): typing in the
  // other program goes on while it shows.
  (void)popup->show();
  return ok_status();
}

Status set_caret_popup_pinned(App& app, bool pinned, std::optional<double> x, std::optional<double> y) {
  CARET_POPUP_FOLLOWS_CARET.store(!pinned);
  auto popup = app.get_window(kCaretPopupWindow);
  if (x && y) {
    // The page's numbers are outside input: kept on screen before they become pixels.
    const Size size{static_cast<double>(CARET_POPUP_RECT.width.load()), static_cast<double>(CARET_POPUP_RECT.height.load())};
    const Point p = clamp_to_work_area(*x, *y, size);
    PINNED_POPUP_POSITION.x.store(round_away(p.x));
    PINNED_POPUP_POSITION.y.store(round_away(p.y));
    if (popup) (void)popup->set_position(p.x, p.y);
  } else if (pinned && popup) {
    // The outer position is in physical pixels; dividing by the scale stores the pin in the same
    // logical pixels that update_caret_popup uses.
    const double scale = usable_scale(*popup);
    if (auto p = popup->outer_position()) {
      PINNED_POPUP_POSITION.x.store(round_away(p.value().x / scale));
      PINNED_POPUP_POSITION.y.store(round_away(p.value().y / scale));
    }
  }
  return ok_status();
}

// ---- the main window's layouts ------------------------------------------------------

PillLayout pill_layout(const PillModeRequest& r) {
  PillLayout l;
  if (r.micro.value_or(false)) {
    l.kind = PillLayout::Kind::micro;
    l.size = Size{64, 64};
  } else if (r.compact) {
    l.kind = PillLayout::Kind::compact;
    const bool tooltip = r.tooltip_open.value_or(false);
    const std::uint64_t n = r.suggestion_count.value_or(0);
    double h;
    if (r.dropdown_open.value_or(false)) h = 480;
    else if (n > 0) h = static_cast<double>(std::min<std::uint64_t>(n, 18)) * 44 + 132 + (tooltip ? 40 : 0);
    else h = tooltip ? 108 : 66;
    l.size = Size{860, h};
  } else {
    l.kind = PillLayout::Kind::full;
    l.min_size = Size{480, 400};
    l.shadow = true;
    l.always_on_top = r.always_on_top_full.value_or(true);
    l.size = Size{960, 700};
  }
  return l;
}

Status set_pill_mode(App&, const std::shared_ptr<Window>& calling, const PillModeRequest& request) {
  if (!calling) return ok_status();
  const PillLayout l = pill_layout(request);
  {
    std::lock_guard<std::mutex> lock(hints_mutex);
    // Hints are cached per window label. A hint is recorded only when its setter reports success,
    // so a failed one is tried again on the next call.
    AppliedHints& h = applied_hints()[calling->label()];
    auto min_size = [&] {
      if (h.min_size && same_size(*h.min_size, l.min_size)) return;
      if (calling->set_min_size(l.min_size)) h.min_size = l.min_size;
    };
    auto flag = [&](std::optional<bool>& last, bool want, auto&& apply) {
      if (last && *last == want) return;
      if (apply(want)) last = want;
    };
    auto decorations = [&] { flag(h.decorations, l.decorations, [&](bool v) { return bool(calling->set_decorations(v)); }); };
    auto shadow = [&] { flag(h.shadow, l.shadow, [&](bool v) { return bool(calling->set_shadow(v)); }); };
    auto on_top = [&] { flag(h.always_on_top, l.always_on_top, [&](bool v) { return bool(calling->set_always_on_top(v)); }); };
    // The full layout sets its minimum size after the other hints, and the other layouts set it
    // before them. In every layout, the new size is applied only after all the hints.
    if (l.kind == PillLayout::Kind::full) {
      decorations();
      shadow();
      on_top();
      min_size();
    } else {
      min_size();
      decorations();
      shadow();
      on_top();
    }
  }
  return calling->set_size(l.size.width, l.size.height);
}

}  // namespace lumora::desktop
