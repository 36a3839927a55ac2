// What a key or click of another program does to the target window and the caret anchor,
// and the main window's rectangle the hooks stay clear of.

#include "desktop/input_hooks.h"

#include <gtest/gtest.h>

#include "desktop/commands.h"
#include "desktop/live_typing.h"

namespace lumora::desktop {
namespace {

class InputHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    CARET_ANCHOR.x.store(420);
    CARET_ANCHOR.y.store(320);
    TARGET_WINDOW.store(0);
    CARET_POPUP_VISIBLE.store(false);
    CARET_POPUP_RECT.x.store(100);
    CARET_POPUP_RECT.y.store(200);
    CARET_POPUP_RECT.width.store(480);
    CARET_POPUP_RECT.height.store(239);
    set_main_window_rect(std::nullopt);
    toggle_live_typing(true);
  }
  static std::pair<std::int64_t, std::int64_t> anchor() { return {CARET_ANCHOR.x.load(), CARET_ANCHOR.y.load()}; }
};

TEST_F(InputHooks, AKeyMovesTheAnchorUnlessThePointerRestsOnOurWindows) {
  struct Case {
    const char* name;
    bool popup_visible;
    std::optional<LogicalRect> main;
    Point p;
    bool moves;
  };
  const LogicalRect main{1000, 50, 860, 54};
  const Case cases[] = {
      {"free spot", false, std::nullopt, {700, 600}, true},
      {"on the popup", true, std::nullopt, {300, 300}, false},
      {"12 left of the popup", true, std::nullopt, {88, 300}, false},
      {"13 left of the popup", true, std::nullopt, {87, 300}, true},
      {"12 below the popup", true, std::nullopt, {300, 451}, false},
      {"hidden popup", false, std::nullopt, {300, 300}, true},
      {"on the main window", false, main, {1200, 80}, false},
      {"8 above the main window", false, main, {1200, 42}, false},
      {"9 above the main window", false, main, {1200, 41}, true},
      {"8 right of the main window", false, main, {1868, 80}, false},
      {"x at the edge", false, std::nullopt, {1, 500}, false},
      {"y at the edge", false, std::nullopt, {500, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CARET_POPUP_VISIBLE.store(c.popup_visible);
    set_main_window_rect(c.main);
    note_key_target(0x400007, 77, c.p);
    EXPECT_EQ(TARGET_WINDOW.load(), 0x400007u);  // the target moves in every case
    const auto expected = c.moves ? std::pair<std::int64_t, std::int64_t>{static_cast<std::int64_t>(c.p.x),
                                                                         static_cast<std::int64_t>(c.p.y)}
                                  : std::pair<std::int64_t, std::int64_t>{420, 320};
    EXPECT_EQ(anchor(), expected);
  }
}

TEST_F(InputHooks, AClickOnOurWindowsEndsNothing) {
  struct Case {
    const char* name;
    bool popup_visible;
    std::optional<LogicalRect> main;
    Point p;
    bool ends_word;
  };
  const Case cases[] = {
      {"elsewhere", true, LogicalRect{1000, 50, 860, 54}, {700, 600}, true},
      {"in the popup", true, std::nullopt, {300, 300}, false},
      {"in the main window", false, LogicalRect{1000, 50, 860, 54}, {1100, 60}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CARET_POPUP_VISIBLE.store(c.popup_visible);
    set_main_window_rect(c.main);
    handle_live_typing_key(kKeyOther, 'a');
    note_button_down(c.p);
    EXPECT_EQ(get_live_typing_state().current_word, c.ends_word ? "" : "a");
    EXPECT_EQ(anchor().first, c.ends_word ? 700 : 420);
  }
}

TEST_F(InputHooks, TheMainWindowRectangleIsLogical) {
  EXPECT_FALSE(main_window_rect().has_value());
  struct Case {
    double scale;
    LogicalRect expected;
  };
  const Case cases[] = {{2.0, {100, 50, 860, 54}}, {1.0, {200, 100, 1720, 108}}, {0.5, {200, 100, 1720, 108}}};
  for (const auto& c : cases) {
    set_main_window_geometry(Point{200, 100}, Size{1720, 108}, c.scale);
    const auto r = main_window_rect();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->x, c.expected.x);
    EXPECT_EQ(r->y, c.expected.y);
    EXPECT_EQ(r->width, c.expected.width);
    EXPECT_EQ(r->height, c.expected.height);
  }
  set_main_window_rect(std::nullopt);
  EXPECT_FALSE(main_window_rect().has_value());
}

TEST(InputHookThread, WithoutAnObserverItSaysSoAndReturns) {
  ::testing::internal::CaptureStderr();
  run_input_hooks();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kHookStartFailedLine) + "\n");
}

}  // namespace
}  // namespace lumora::desktop
