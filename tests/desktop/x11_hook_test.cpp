// The real hook thread on a private Xvfb: another program's window has the focus, xdotool
// types and clicks into it, and the live-typing state follows; our own windows are ignored.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "desktop/commands.h"
#include "desktop/input_hooks.h"
#include "desktop/live_typing.h"
#include "core/process.h"
#include "platform/linux/input/x11_input.h"
#include "platform/linux/input/install.h"
#include "typing_window_process.h"
#include "xvfb_server.h"

namespace lumora::desktop {
namespace {

using namespace std::chrono_literals;

ProcessOutcome run(std::vector<std::string> argv) {
  ProcessSpec desc;
  desc.argv = std::move(argv);
  desc.capture_stdout = true;
  desc.capture_stderr = true;
  desc.timeout = 20s;
  auto r = system_process_runner().run(desc);
  return r ? r.value() : ProcessOutcome{};
}

// One display, one helper window and one hook thread for the whole test process.
struct Session {
  Session() {
    if (server.display().empty()) return;
    setenv("DISPLAY", server.display().c_str(), 1);
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) return;
    other = std::make_unique<testing::TypingWindowProcess>(LUMORA_TYPING_WINDOW);
    // A window of this very process, like the main window or the popup.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    root = screen->root;
    own = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, own, root, 500, 400, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(conn, own);
    const char name[] = "_NET_ACTIVE_WINDOW";
    if (auto* r = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof name - 1, name), nullptr)) {
      net_active_window = r->atom;
      std::free(r);
    }
    platform::x11::install_input_observer();
    start_input_hook_thread();
    for (int i = 0; i < 500 && !platform::x11::observing(); ++i) std::this_thread::sleep_for(10ms);
    // Switched after the hook has read the first keymap: it must follow the change.
    run({"setxkbmap", "-layout", "no"});
    norwegian = run({"xkbcomp", server.display(), "-"}).out.find("oslash") != std::string::npos;
    ready = other->window != 0 && platform::x11::observing();
  }
  void focus(std::uint32_t window) {
    xcb_set_input_focus(conn, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    round_trip();
  }
  // Plays the window manager's part: the active window on the root, or none kept.
  void set_active_window(std::optional<xcb_window_t> window) {
    if (window) {
      xcb_change_property(conn, XCB_PROP_MODE_REPLACE, root, net_active_window, XCB_ATOM_WINDOW, 32, 1, &*window);
    } else {
      xcb_delete_property(conn, root, net_active_window);
    }
    round_trip();
  }
  void round_trip() { std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr)); }

  testing::XvfbServer server;
  xcb_connection_t* conn = nullptr;
  std::unique_ptr<testing::TypingWindowProcess> other;
  xcb_window_t root = 0;
  xcb_window_t own = 0;
  xcb_atom_t net_active_window = 0;
  bool norwegian = false;
  bool ready = false;
};

Session* g_session = nullptr;

Session& session() {
  // Lives to the end of the process: the hook thread still reads the display.
  if (!g_session) g_session = new Session();
  return *g_session;
}

// Ends the shared X server once every test has run; the hook thread then only sees its
// connection close.
class StopXServer : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_session) g_session->server.stop();
  }
};
const auto* const g_stop_x_server = ::testing::AddGlobalTestEnvironment(new StopXServer);

bool wait_for(const std::function<bool(const LiveTypingState&)>& done) {
  for (auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
    if (done(get_live_typing_state())) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}
bool wait_for_word(const std::string& word) {
  return wait_for([&](const LiveTypingState& s) { return s.current_word == word; });
}
void xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  ASSERT_TRUE(run(std::move(args)).success());
}
bool in_link() {
  auto b = TYPING_BUFFER.lock();
  return b && (*b)->in_link;
}

class X11Hook : public ::testing::Test {
 protected:
  void SetUp() override {
    Session& s = session();
    ASSERT_TRUE(s.ready) << "no Xvfb, helper window or RECORD observation";
    ASSERT_TRUE(s.norwegian) << "setxkbmap -layout no did not change the keymap";
    s.focus(s.other->window);
    toggle_live_typing(true);
  }
};

TEST_F(X11Hook, FollowsTypingInAnotherProgram) {
  Session& s = session();
  const std::uint64_t start = USER_ACTIVITY_COUNTER.load();
  xdotool({"type", "Hei"});
  ASSERT_TRUE(wait_for_word("Hei"));
  // Shift itself changes nothing: three letters, three moves.
  EXPECT_EQ(get_live_typing_state().seq, start + 3);
  EXPECT_EQ(get_live_typing_state().replace_chars, 3u);
  EXPECT_EQ(TARGET_WINDOW.load(), s.other->window);

  xdotool({"type", "i"});
  ASSERT_TRUE(wait_for_word("Heii"));
  xdotool({"key", "BackSpace"});
  ASSERT_TRUE(wait_for_word("Hei"));
  xdotool({"type", "a"});
  ASSERT_TRUE(wait_for_word("Heia"));

  xdotool({"key", "space"});
  ASSERT_TRUE(wait_for_word(""));
  const std::uint64_t before_link = USER_ACTIVITY_COUNTER.load();
  xdotool({"type", "www.lumora"});
  ASSERT_TRUE(wait_for([&](const LiveTypingState& st) { return st.seq == before_link + 10; }));
  EXPECT_EQ(get_live_typing_state().current_word, "");
  EXPECT_TRUE(in_link());

  xdotool({"key", "space"});
  xdotool({"type", "\xC3\xB8\xC3\xA6\xC3\xA5"});  // øæå
  ASSERT_TRUE(wait_for_word("\xC3\xB8\xC3\xA6\xC3\xA5"));
  EXPECT_FALSE(in_link());
  EXPECT_EQ(get_live_typing_state().replace_chars, 3u);
}

TEST_F(X11Hook, ClicksEndTheWordAndMoveTheAnchorTheWheelDoesNot) {
  xdotool({"key", "space"});
  xdotool({"type", "ab"});
  ASSERT_TRUE(wait_for_word("ab"));
  xdotool({"mousemove", "300", "250", "click", "4"});
  xdotool({"type", "c"});
  ASSERT_TRUE(wait_for_word("abc"));

  xdotool({"click", "1"});
  ASSERT_TRUE(wait_for_word(""));
  EXPECT_EQ(CARET_ANCHOR.x.load(), 300);
  EXPECT_EQ(CARET_ANCHOR.y.load(), 250);

  xdotool({"type", "de"});
  ASSERT_TRUE(wait_for_word("de"));
  xdotool({"mousemove", "310", "260", "click", "3"});
  ASSERT_TRUE(wait_for_word(""));
  EXPECT_EQ(CARET_ANCHOR.x.load(), 310);

  // A key moves the anchor to where the pointer rests.
  xdotool({"mousemove", "320", "270", "type", "f"});
  ASSERT_TRUE(wait_for_word("f"));
  EXPECT_EQ(CARET_ANCHOR.y.load(), 270);
}

TEST_F(X11Hook, TypingIntoOurOwnWindowChangesNothing) {
  Session& s = session();
  xdotool({"key", "space"});
  xdotool({"type", "q"});
  ASSERT_TRUE(wait_for_word("q"));
  xdotool({"key", "space"});
  ASSERT_TRUE(wait_for_word(""));

  const xcb_window_t own = s.own;
  s.focus(own);
  const std::uint64_t before = USER_ACTIVITY_COUNTER.load();
  xdotool({"mousemove", "600", "450", "type", "abc"});
  // The click is followed whichever window is in front, so it marks that the keys before
  // it were seen; the word was empty, so the click itself moves nothing.
  xdotool({"mousemove", "333", "222", "click", "1"});
  ASSERT_TRUE(wait_for([](const LiveTypingState&) { return CARET_ANCHOR.x.load() == 333; }));
  EXPECT_EQ(get_live_typing_state().current_word, "");
  EXPECT_EQ(USER_ACTIVITY_COUNTER.load(), before);
  EXPECT_EQ(TARGET_WINDOW.load(), s.other->window);

  s.focus(s.other->window);
  xdotool({"type", "x"});
  ASSERT_TRUE(wait_for_word("x"));
  EXPECT_EQ(USER_ACTIVITY_COUNTER.load(), before + 1);
}

TEST_F(X11Hook, TheWindowManagersActiveWindowComesBeforeTheFocus) {
  Session& s = session();
  xdotool({"key", "space"});
  ASSERT_TRUE(wait_for_word(""));

  s.focus(s.own);
  s.set_active_window(s.other->window);
  xdotool({"type", "ab"});
  ASSERT_TRUE(wait_for_word("ab"));
  EXPECT_EQ(TARGET_WINDOW.load(), s.other->window);
  xdotool({"key", "space"});
  ASSERT_TRUE(wait_for_word(""));

  s.focus(s.other->window);
  s.set_active_window(s.own);
  const std::uint64_t before = USER_ACTIVITY_COUNTER.load();
  xdotool({"mousemove", "600", "450", "type", "cd"});
  xdotool({"mousemove", "343", "232", "click", "1"});
  ASSERT_TRUE(wait_for([](const LiveTypingState&) { return CARET_ANCHOR.x.load() == 343; }));
  EXPECT_EQ(USER_ACTIVITY_COUNTER.load(), before);

  // The window manager gone: the input focus counts again.
  s.set_active_window(std::nullopt);
  xdotool({"type", "x"});
  ASSERT_TRUE(wait_for_word("x"));
  EXPECT_EQ(USER_ACTIVITY_COUNTER.load(), before + 1);
}

TEST(X11HookStart, WithoutADisplayOrRecordItSaysSoAndReturns) {
  testing::XvfbServer no_record({"-extension", "RECORD"});
  ASSERT_FALSE(no_record.display().empty());
  for (const std::string& display : {std::string(":65000"), no_record.display()}) {
    SCOPED_TRACE(display);
    ::testing::internal::CaptureStderr();
    platform::x11::run_observer(display.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kHookStartFailedLine) + "\n");
  }
}

}  // namespace
}  // namespace lumora::desktop
