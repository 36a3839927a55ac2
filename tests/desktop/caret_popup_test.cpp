// The caret popup's size, place, show and hide, pinning; and the main window's layouts.

#include "desktop/caret_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "desktop/commands.h"
#include "desktop/live_typing.h"
#include "platform/fake/fake_host.h"

namespace lumora::desktop {
namespace {

TEST(CaretPopupPlacement, FollowsTheWorkedExamples) {
  struct Case {
    const char* name;
    Point anchor;
    std::uint64_t rows;
    bool compact;
    std::optional<LogicalRect> main;
    ScreenArea area;
    Size size;
    Point at;
  };
  const ScreenArea fixed = kFallbackScreen;
  const Case cases[] = {
      {"below the caret", {200, 300}, 5, false, std::nullopt, fixed, {480, 239}, {208, 334}},
      {"above when below runs off", {200, 800}, 5, false, std::nullopt, fixed, {480, 239}, {208, 555}},
      {"clamped at the right edge", {1400, 300}, 5, false, std::nullopt, fixed, {480, 239}, {948, 334}},
      {"clamped at the left edge", {0, 300}, 5, true, std::nullopt, fixed, {270, 239}, {12, 334}},
      {"twenty rows are twelve high", {200, 100}, 20, false, std::nullopt, fixed, {480, 512}, {208, 134}},
      {"compact is 270 wide", {200, 300}, 3, true, std::nullopt, fixed, {270, 161}, {208, 334}},
      {"moves below the main window", {200, 300}, 5, false, LogicalRect{100, 300, 860, 66}, fixed, {480, 239},
       {208, 374}},
      {"moves above the main window when below does not fit", {200, 700}, 5, false, LogicalRect{100, 600, 860, 200},
       fixed, {480, 239}, {208, 353}},
      {"stays when neither fits", {200, 300}, 12, false, LogicalRect{0, 100, 860, 500}, fixed, {480, 512}, {208, 334}},
      {"a second monitor's work area", {2100, 300}, 5, false, std::nullopt, ScreenArea{1920, 0, 1280, 1024},
       {480, 239}, {2108, 334}},
      {"right edge of the second monitor", {3150, 300}, 5, false, std::nullopt, ScreenArea{1920, 0, 1280, 1024},
       {480, 239}, {2708, 334}},
      {"a panel at the top of the work area", {200, 80}, 5, false, std::nullopt, ScreenArea{0, 40, 1440, 860},
       {480, 239}, {208, 114}},
      {"above within a short work area", {200, 600}, 5, false, std::nullopt, ScreenArea{0, 0, 1440, 700},
       {480, 239}, {208, 355}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Size s = caret_popup_size(c.rows, c.compact);
    EXPECT_EQ(s.width, c.size.width);
    EXPECT_EQ(s.height, c.size.height);
    const Point p = place_caret_popup_at(s.width, s.height, PopupPlacementInput{c.anchor, c.main, c.area});
    EXPECT_EQ(p.x, c.at.x);
    EXPECT_EQ(p.y, c.at.y);
  }
}

TEST(CaretPopupAnchor, TheCaretFirstThenTheWindowTypedIntoThenThePointer) {
  struct Case {
    const char* name;
    std::optional<CaretBox> caret;
    Point pointer;
    std::optional<ScreenArea> frame;
    Point anchor;
  };
  const Case cases[] = {
      // The line's lower edge stands where a pointer's would: the popup opens 6 below it.
      {"the caret from the bus", CaretBox{150, 96, 1, 17}, {1300, 150}, ScreenArea{0, 0, 800, 600}, {150, 85}},
      {"the pointer inside the window", std::nullopt, {300, 200}, ScreenArea{100, 50, 800, 600}, {300, 200}},
      {"the pointer beside the window is kept to it", std::nullopt, {1300, 150}, ScreenArea{100, 50, 800, 600},
       {899, 150}},
      {"no window: the pointer", std::nullopt, {1300, 150}, std::nullopt, {1300, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point a = caret_anchor(c.caret, c.pointer, c.frame);
    EXPECT_EQ(a.x, c.anchor.x);
    EXPECT_EQ(a.y, c.anchor.y);
  }
}

TEST(CaretPopupClamp, PositionsFromThePageStayOnTheMonitor) {
  set_work_area_source([](double x, double) {
    if (x >= 1440) return std::optional<ScreenArea>(ScreenArea{1440, 0, 1280, 1024});
    return std::optional<ScreenArea>(ScreenArea{0, 30, 1440, 870});
  });
  struct Case {
    const char* name;
    double x, y;
    Point at;
  };
  const double huge = 1e308;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"on screen stays", 100.4, 200.6, {100.4, 200.6}},
      {"far right and down", huge, huge, {2720 - 480, 1024 - 239}},
      {"far left and up", -huge, -huge, {0, 30}},
      {"not a number", nan, nan, {0, 30}},
      {"infinite", std::numeric_limits<double>::infinity(), 10, {1440 - 480, 30}},
      {"the second monitor", 3000, 500, {2720 - 480, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point p = clamp_to_work_area(c.x, c.y, Size{480, 239});
    EXPECT_EQ(p.x, c.at.x);
    EXPECT_EQ(p.y, c.at.y);
  }
  set_work_area_source(nullptr);
}

class CaretPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    popup = app.add_window(kCaretPopupWindow);
    popup->visible = false;
    CARET_POPUP_VISIBLE.store(false);
    CARET_POPUP_FOLLOWS_CARET.store(true);
    CARET_POPUP_COMPACT.store(false);
    PINNED_POPUP_POSITION.x.store(0);
    PINNED_POPUP_POSITION.y.store(0);
    CARET_ANCHOR.x.store(200);
    CARET_ANCHOR.y.store(300);
    set_main_window_rect(std::nullopt);
    set_work_area_source([](double, double) { return std::optional<ScreenArea>(kFallbackScreen); });
    set_suggestions({});
  }
  void TearDown() override { set_work_area_source(nullptr); }
  fake::FakeApp app;
  std::shared_ptr<fake::FakeWindow> popup;
};

TEST_F(CaretPopup, ShowsSizedAndPlacedAndHidesAgain) {
  ASSERT_TRUE(update_caret_popup(app, true, 5, std::vector<std::string>{"a", "b", "c", "d", "e"}, std::nullopt));
  EXPECT_TRUE(CARET_POPUP_VISIBLE.load());
  EXPECT_TRUE(popup->visible);
  EXPECT_EQ(popup->inner.width, 480);
  EXPECT_EQ(popup->inner.height, 239);
  EXPECT_EQ(popup->position.x, 208);
  EXPECT_EQ(popup->position.y, 334);
  EXPECT_EQ(suggestion_count(), 5u);
  EXPECT_EQ(CARET_POPUP_RECT.x.load(), 208);
  EXPECT_EQ(CARET_POPUP_RECT.height.load(), 239);

  // Count 0 hides and empties the list even with visible true.
  ASSERT_TRUE(update_caret_popup(app, true, 0, std::nullopt, std::nullopt));
  EXPECT_FALSE(CARET_POPUP_VISIBLE.load());
  EXPECT_FALSE(popup->visible);
  EXPECT_EQ(suggestion_count(), 0u);
  EXPECT_EQ(CARET_POPUP_RECT.x.load(), 208);  // keeps its last value
}

TEST_F(CaretPopup, CompactIsKeptWhenOmitted) {
  update_caret_popup(app, true, 3, std::nullopt, true);
  EXPECT_EQ(popup->inner.width, 270);
  update_caret_popup(app, true, 3, std::nullopt, std::nullopt);
  EXPECT_EQ(popup->inner.width, 270);
  update_caret_popup(app, true, 3, std::nullopt, false);
  EXPECT_EQ(popup->inner.width, 480);
}

TEST_F(CaretPopup, WithoutThePopupWindowNothingHappens) {
  app.windows.clear();
  EXPECT_TRUE(update_caret_popup(app, true, 5, std::vector<std::string>{"a"}, std::nullopt));
  EXPECT_FALSE(CARET_POPUP_VISIBLE.load());
  EXPECT_TRUE(set_caret_popup_pinned(app, true, 10.0, 10.0));
}

TEST_F(CaretPopup, APinnedPopupStaysWhereItWasPut) {
  EXPECT_TRUE(CARET_POPUP_FOLLOWS_CARET.load());
  ASSERT_TRUE(set_caret_popup_pinned(app, true, 100.4, 200.6));
  EXPECT_FALSE(CARET_POPUP_FOLLOWS_CARET.load());
  EXPECT_EQ(PINNED_POPUP_POSITION.x.load(), 100);
  EXPECT_EQ(PINNED_POPUP_POSITION.y.load(), 201);
  EXPECT_DOUBLE_EQ(popup->position.x, 100.4);
  EXPECT_DOUBLE_EQ(popup->position.y, 200.6);

  update_caret_popup(app, true, 4, std::nullopt, std::nullopt);
  const std::size_t moves = std::count(popup->ops.begin(), popup->ops.end(), "set_position");
  CARET_ANCHOR.x.store(700);
  update_caret_popup(app, true, 6, std::nullopt, std::nullopt);
  // Shown and pinned: resized, not moved.
  EXPECT_EQ(std::count(popup->ops.begin(), popup->ops.end(), "set_position"), static_cast<long>(moves));
  EXPECT_EQ(popup->inner.height, 6 * 39 + 44);

  // Unpinned: the next show follows the caret again.
  set_caret_popup_pinned(app, false, std::nullopt, std::nullopt);
  update_caret_popup(app, true, 6, std::nullopt, std::nullopt);
  EXPECT_EQ(popup->position.x, 708);
  EXPECT_EQ(PINNED_POPUP_POSITION.x.load(), 100);
}

TEST_F(CaretPopup, PinningFarOffScreenKeepsThePopupOnIt) {
  CARET_POPUP_RECT.width.store(480);
  CARET_POPUP_RECT.height.store(239);
  ASSERT_TRUE(set_caret_popup_pinned(app, true, 1e308, 1e308));
  EXPECT_EQ(popup->position.x, 1440 - 480);
  EXPECT_EQ(popup->position.y, 900 - 239);
  EXPECT_EQ(PINNED_POPUP_POSITION.x.load(), 1440 - 480);
  EXPECT_EQ(PINNED_POPUP_POSITION.y.load(), 900 - 239);
}

TEST_F(CaretPopup, OpensUnderTheCaretTheBusTells) {
  TARGET_PID.store(31);
  note_accessible_caret(31, CaretBox{150, 96, 1, 17});
  CARET_ANCHOR.x.store(1300);
  CARET_ANCHOR.y.store(150);
  ASSERT_TRUE(update_caret_popup(app, true, 5, std::vector<std::string>{"a", "b", "c", "d", "e"}, std::nullopt));
  EXPECT_EQ(popup->position.x, 158);
  EXPECT_EQ(popup->position.y, 96 + 17 + 6);
  // Another window typed into: its own caret is not known yet.
  forget_accessible_caret();
  ASSERT_TRUE(update_caret_popup(app, true, 5, std::nullopt, std::nullopt));
  EXPECT_EQ(popup->position.x, 948);
  TARGET_PID.store(0);
}

TEST_F(CaretPopup, PinningWithoutCoordinatesTakesTheWindowsPlace) {
  popup->scale = 2;
  popup->position = {150, 250};  // logical; the fake reports it doubled
  set_caret_popup_pinned(app, true, std::nullopt, std::nullopt);
  EXPECT_EQ(PINNED_POPUP_POSITION.x.load(), 150);
  EXPECT_EQ(PINNED_POPUP_POSITION.y.load(), 250);
}

// ---- the main window's layouts ------------------------------------------------------

TEST(PillLayout, FollowsTheTable) {
  struct Case {
    const char* name;
    PillModeRequest req;
    PillLayout::Kind kind;
    Size size;
    bool shadow;
    bool on_top;
    bool min_size;
  };
  auto req = [](bool compact) {
    PillModeRequest r;
    r.compact = compact;
    return r;
  };
  auto with = [&](PillModeRequest r, auto fn) {
    fn(r);
    return r;
  };
  using K = PillLayout::Kind;
  const Case cases[] = {
      {"micro wins over compact", with(req(true), [](auto& r) { r.micro = true; }), K::micro, {64, 64}, false, true, false},
      {"compact with nothing open", req(true), K::compact, {860, 66}, false, true, false},
      {"compact with the tooltip", with(req(true), [](auto& r) { r.tooltip_open = true; }), K::compact, {860, 108}, false,
       true, false},
      {"five suggestions", with(req(true), [](auto& r) { r.suggestion_count = 5; }), K::compact, {860, 352}, false, true,
       false},
      {"five suggestions and the tooltip", with(req(true), [](auto& r) { r.suggestion_count = 5; r.tooltip_open = true; }),
       K::compact, {860, 392}, false, true, false},
      {"thirty suggestions are eighteen high", with(req(true), [](auto& r) { r.suggestion_count = 30; }), K::compact,
       {860, 924}, false, true, false},
      {"dropdown open", with(req(true), [](auto& r) { r.dropdown_open = true; r.suggestion_count = 5; r.tooltip_open = true; }),
       K::compact, {860, 480}, false, true, false},
      {"full stays on top by default", req(false), K::full, {960, 700}, true, true, true},
      {"full as an ordinary window", with(req(false), [](auto& r) { r.always_on_top_full = false; }), K::full, {960, 700},
       true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PillLayout l = pill_layout(c.req);
    EXPECT_EQ(l.kind, c.kind);
    EXPECT_EQ(l.size.width, c.size.width);
    EXPECT_EQ(l.size.height, c.size.height);
    EXPECT_EQ(l.shadow, c.shadow);
    EXPECT_EQ(l.always_on_top, c.on_top);
    EXPECT_FALSE(l.decorations);
    EXPECT_EQ(l.min_size.has_value(), c.min_size);
  }
}

TEST(PillMode, AppliesInOrderAndSetsOnlyChangedHints) {
  fake::FakeApp app;
  auto main = app.add_window("main");
  PillModeRequest full;
  full.compact = false;
  ASSERT_TRUE(set_pill_mode(app, main, full));
  EXPECT_EQ(main->ops, (std::vector<std::string>{"set_decorations", "set_shadow", "set_always_on_top", "set_min_size",
                                                 "set_size"}));
  ASSERT_TRUE(main->min_size);
  EXPECT_EQ(main->min_size->width, 480);

  main->ops.clear();
  PillModeRequest compact;
  compact.compact = true;
  ASSERT_TRUE(set_pill_mode(app, main, compact));
  // The window stays on top and undecorated: only the minimum size, shadow and size change.
  EXPECT_EQ(main->ops, (std::vector<std::string>{"set_min_size", "set_shadow", "set_size"}));
  EXPECT_FALSE(main->min_size);

  main->ops.clear();
  compact.suggestion_count = 3;
  ASSERT_TRUE(set_pill_mode(app, main, compact));
  EXPECT_EQ(main->ops, (std::vector<std::string>{"set_size"}));
  EXPECT_EQ(main->inner.height, 3 * 44 + 132);

  main->fail_with = "Vinduet er lukket";
  auto failed = set_pill_mode(app, main, full);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Vinduet er lukket");
}

}  // namespace
}  // namespace lumora::desktop
