/*
 * Drives the update supervisor through a fake host and a clock moved by hand. Each port in
 * SupervisorPorts is a lambda that reads or writes a fixture field, so a test changes the world by
 * setting fields and then calls tick(), which advances the clock 15 s and runs one
 * supervisor_pass. Checks are recorded as clock times and applies are counted. The restart-state
 * file is modelled by written and file_present. Tests that need a fresh run call supervisor_start
 * again instead of rebuilding the fixture, since the ports still point at the same fields.
 */
#include <gtest/gtest.h>

#include "app/windows.h"
#include "platform/fake/fake_host.h"
#include "updater/supervisor.h"

using namespace lumora;
using namespace lumora::updater;
using std::chrono::seconds;

namespace {

class SupervisorTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Clears the process-wide MAIN_WINDOW_HIDDEN flag before the window is added; TearDown clears
    // it again so a case that sets it cannot leak into the next test.
    reset_flags();
    main = app.add_window("main");
    main->inner = {54, 54};  // the micro layout: out of the way
    ports.app = &app;
    ports.now = [this] { return clock; };
    ports.detect_exam_browser = [this] { return seb; };
    ports.user_activity = [this] { return activity; };
    // Speaking and recording each report busy on their own; the ActivityResetsTheQuietTime cases
    // show that either one zeroes the quiet time, just like new input.
    ports.busy = [this] { return speaking || recording; };
    ports.check_for_updates = [this] { checks.push_back(clock); };
    ports.staged_version = [this] { return staged; };
    // Counts each call and returns whatever apply_answer holds, so a test can make the installer
    // start (true), decline (false) or fail with an error.
    ports.apply = [this]() -> Result<bool> {
      ++applies;
      return apply_answer;
    };
    // Saving keeps a copy of the state for inspection and marks the file present; removing clears
    // only the flag, so written still shows the last state saved.
    ports.write_restart_state = [this](const AutoRestartState& s) {
      written = s;
      file_present = true;
    };
    ports.remove_restart_state = [this] { file_present = false; };
    // Runs only after every port is set, because the state it returns is fed back into every later
    // pass.
    state = supervisor_start(ports);
  }
  void TearDown() override { reset_flags(); }
  static void reset_flags() {
    MAIN_WINDOW_HIDDEN = false;
  }
  // One tick: the clock moves 15 s, then the pass runs.
  PassOutcome tick() {
    clock += seconds(15);
    return supervisor_pass(state, ports);
  }
  // Returns the 1-based number of the tick on which apply was first called, or -1 if it was not
  // called within limit ticks; callers set applies to 0 first, or the first tick would return at
  // once.
  int ticks_until_apply(int limit) {
    for (int i = 1; i <= limit; ++i) {
      tick();
      if (applies) return i;
    }
    return -1;
  }

  fake::FakeApp app;
  std::shared_ptr<fake::FakeWindow> main;
  SupervisorPorts ports;
  SupervisorState state;
  std::chrono::steady_clock::time_point clock{seconds(100)};  // a machine that has just booted
  bool seb = false;
  std::uint64_t activity = 1;
  bool speaking = false;
  bool recording = false;
  std::optional<std::string> staged;
  Result<bool> apply_answer = true;
  int applies = 0;
  std::vector<std::chrono::steady_clock::time_point> checks;
  std::optional<AutoRestartState> written;
  bool file_present = false;
};

}  // namespace

// The clock starts at 100 s, so the first check lands at 130 s on the second tick; 479 more ticks
// reach 7315 s with no new check, and the next, at 7330 s, is exactly 7200 s after the first.
TEST_F(SupervisorTest, FirstCheckOnTheSecondTickThenEveryTwoHours) {
  tick();
  EXPECT_TRUE(checks.empty());
  tick();
  ASSERT_EQ(checks.size(), 1u);
  const auto first = checks[0];
  for (int i = 0; i < 479; ++i) tick();  // 7185 s later
  EXPECT_EQ(checks.size(), 1u);
  tick();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[1] - first, seconds(7200));
}

// The 100 ticks spent under the exam browser still count as quiet time (100 × 15 s = 1500 s, past
// the 900 s needed), so the first pass without it both checks and starts the installer.
TEST_F(SupervisorTest, ExamBrowserStopsChecksAndUpdates) {
  seb = true;
  staged = "1.2.77";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(tick(), PassOutcome::kContinue);
  EXPECT_TRUE(checks.empty());
  EXPECT_EQ(applies, 0);
  // Once it is gone, the quiet time already counted applies on the next pass.
  seb = false;
  EXPECT_EQ(tick(), PassOutcome::kInstallerStarted);
  EXPECT_EQ(checks.size(), 1u);
}

// 60 ticks × 15 s = 900 s, the fifteen quiet minutes; the fixture's 54-wide window is recorded as
// micro, neither hidden nor minimised.
TEST_F(SupervisorTest, AppliesAfterFifteenQuietMinutes) {
  staged = "1.2.77";
  EXPECT_EQ(ticks_until_apply(100), 60);
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->was_hidden);
  EXPECT_FALSE(written->was_minimized);
  EXPECT_TRUE(written->was_micro);
  EXPECT_TRUE(file_present);
}

// With nothing staged, no apply happens, yet idle keeps growing to 100 × 15 = 1500; once a version
// is staged, the very next pass starts the installer.
TEST_F(SupervisorTest, NothingStagedThenStaged) {
  for (int i = 0; i < 100; ++i) tick();
  EXPECT_EQ(applies, 0);
  EXPECT_EQ(state.idle, 1500u);
  staged = "1.2.77";
  EXPECT_EQ(tick(), PassOutcome::kInstallerStarted);
}

// Each case spends 59 quiet ticks (885 s, one tick short of applying), disturbs one input for a
// single tick and then undoes it; idle must then be 0, and a full 60 further ticks are needed.
TEST_F(SupervisorTest, ActivityResetsTheQuietTime) {
  staged = "1.2.77";
  struct Case {
    const char* name;
    std::function<void(SupervisorTest&)> disturb;
    std::function<void(SupervisorTest&)> undo;
  };
  const Case cases[] = {
      {"typing", [](SupervisorTest& t) { ++t.activity; }, [](SupervisorTest&) {}},
      {"speech", [](SupervisorTest& t) { t.speaking = true; }, [](SupervisorTest& t) { t.speaking = false; }},
      {"dictation", [](SupervisorTest& t) { t.recording = true; }, [](SupervisorTest& t) { t.recording = false; }},
      {"wide open window", [](SupervisorTest& t) { t.main->inner = {161, 54}; }, [](SupervisorTest& t) { t.main->inner = {54, 54}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    applies = 0;
    state = supervisor_start(ports);
    for (int i = 0; i < 59; ++i) tick();
    c.disturb(*this);
    tick();
    c.undo(*this);
    EXPECT_EQ(state.idle, 0u);
    EXPECT_EQ(ticks_until_apply(100), 60);
  }
}

// Width bands in the table: up to 120 is micro, 121 to 160 is still out of the way, and 161 and up
// is not. A missing window counts as out of the way and reports hidden only from the global flag.
// At scale 2, a width of 64 is expected to land in the 121–160 band, as 64 × 2 = 128 would.
TEST_F(SupervisorTest, WindowTestAndRecordedState) {
  struct Case {
    const char* name;
    bool exists, hidden_flag, visible, minimized;
    double width, scale;
    bool out_of_the_way, hidden, was_minimized, micro;
  };
  const Case cases[] = {
      {"no window", false, false, true, false, 54, 1, true, false, false, false},
      {"no window, hidden flag", false, true, true, false, 54, 1, true, true, false, false},
      {"hidden by the program", true, true, true, false, 860, 1, true, true, false, false},
      {"not visible", true, false, false, false, 860, 1, true, true, false, false},
      {"minimised", true, false, true, true, 860, 1, true, false, true, false},
      {"micro", true, false, true, false, 120, 1, true, false, false, true},
      {"narrow but not micro", true, false, true, false, 121, 1, true, false, false, false},
      {"narrow pill", true, false, true, false, 160, 1, true, false, false, false},
      {"just wide enough", true, false, true, false, 161, 1, false, false, false, false},
      {"physical pixels count", true, false, true, false, 64, 2, true, false, false, false},
      {"full window", true, false, true, false, 860, 1, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakeApp a;
    MAIN_WINDOW_HIDDEN = c.hidden_flag;
    if (c.exists) {
      auto w = a.add_window("main");
      w->visible = c.visible;
      w->minimized = c.minimized;
      w->scale = c.scale;
      w->inner = {c.width, 54};
    }
    EXPECT_EQ(main_window_out_of_the_way(a), c.out_of_the_way);
    auto s = current_window_state(a);
    EXPECT_EQ(s.was_hidden, c.hidden);
    EXPECT_EQ(s.was_minimized, c.was_minimized);
    EXPECT_EQ(s.was_micro, c.micro);
  }
  // Restores the global flag left set by the last case.
  MAIN_WINDOW_HIDDEN = false;
}

TEST_F(SupervisorTest, FailedQueriesCountAsSpecified) {
  // Visible assumed, not minimised, width unknown: not out of the way, and all false recorded.
  struct FailingWindow : fake::FakeWindow {
    FailingWindow() : FakeWindow("main") {}
    Result<bool> is_visible() override { return Err{"gone"}; }
    Result<bool> is_minimized() override { return Err{"gone"}; }
    Result<Size> inner_size() override { return Err{"gone"}; }
  };
  fake::FakeApp a;
  a.windows["main"] = std::make_shared<FailingWindow>();
  EXPECT_FALSE(main_window_out_of_the_way(a));
  auto s = current_window_state(a);
  EXPECT_FALSE(s.was_hidden || s.was_minimized || s.was_micro);
}

// Both a false answer and an error mean no installer ran: the restart file must be gone and idle
// reset to 0.
TEST_F(SupervisorTest, NoInstallerStartedRemovesTheRestartFile) {
  staged = "1.2.77";
  for (Result<bool> answer : {Result<bool>(false), Result<bool>(Err{"Kunne ikke starte oppdateringsprogrammet."})}) {
    applies = 0;
    apply_answer = answer;
    state = supervisor_start(ports);
    EXPECT_EQ(ticks_until_apply(100), 60);
    EXPECT_FALSE(file_present);
    EXPECT_EQ(state.idle, 0u);
    // The program keeps running and tries again after another quiet quarter.
    applies = 0;
    EXPECT_EQ(ticks_until_apply(100), 60);
  }
}
