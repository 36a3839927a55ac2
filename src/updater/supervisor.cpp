/*
 * Runs automatic updates one pass at a time. Each pass may start an update check and counts how
 * long the program has been left quiet. Once that reaches the threshold with an installer staged,
 * the pass saves the window state and starts the installer. Every outside effect goes through the
 * SupervisorPorts callbacks, and the caller keeps SupervisorState between passes.
 */
#include "updater/supervisor.h"

#include <limits>


namespace lumora::updater {

bool main_window_out_of_the_way(App& app) {
  auto w = app.get_window(kMainLabel);
  if (!w) return true;
  if (MAIN_WINDOW_HIDDEN.load()) return true;
  // A failed visibility or minimise query counts for neither. A failed size query answers false.
  if (auto visible = w->is_visible(); visible && !visible.value()) return true;
  if (auto minimized = w->is_minimized(); minimized && minimized.value()) return true;
  auto size = w->inner_size();
  return size && size.value().width < kNarrowWidth;
}

AutoRestartState current_window_state(App& app) {
  AutoRestartState s;
  auto w = app.get_window(kMainLabel);
  s.was_hidden = MAIN_WINDOW_HIDDEN.load();
  if (w) {
    if (auto visible = w->is_visible(); visible && !visible.value()) s.was_hidden = true;
    if (auto minimized = w->is_minimized(); minimized && minimized.value()) s.was_minimized = true;
    if (auto size = w->inner_size(); size && size.value().width < kMicroWidth) s.was_micro = true;
  }
  return s;
}

SupervisorState supervisor_start(const SupervisorPorts& ports) {
  SupervisorState s;
  // Counted as long past, so the first check falls due on the second tick.
  s.last_check = ports.now() - kFirstCheckOffset;
  s.snapshot = ports.user_activity();
  s.idle = 0;
  return s;
}

PassOutcome supervisor_pass(SupervisorState& state, const SupervisorPorts& ports) {
  const bool seb = ports.detect_exam_browser();
  if (!seb) {
    const auto now = ports.now();
    // While an exam browser is detected, no check runs and last_check stays put. A check then
    // falls due on the first pass after the browser is gone, once the interval has passed.
    if (now - state.last_check >= kCheckInterval) {
      state.last_check = now;
      ports.check_for_updates();
    }
  }

  const bool out_of_the_way = main_window_out_of_the_way(*ports.app);
  const std::uint64_t counter = ports.user_activity();
  bool quiet = false;
  // Any of these resets the quiet count and takes the current counter as the new baseline.
  if (ports.busy() || !out_of_the_way || counter != state.snapshot) {
    state.idle = 0;
    state.snapshot = counter;
  } else {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const std::uint32_t tick = static_cast<std::uint32_t>(kSupervisorTick.count());
    // Adds 15 s per quiet pass, held at the uint32 maximum. Sixty quiet passes in a row reach the
    // 900-second threshold.
    state.idle = state.idle > kMax - tick ? kMax : state.idle + tick;
    quiet = true;
  }

  if (!quiet || state.idle < kIdleThresholdSeconds || seb || !ports.staged_version()) return PassOutcome::kContinue;

  // The state is written before apply runs, so it is on disk whenever the installer starts.
  ports.write_restart_state(current_window_state(*ports.app));
  auto started = ports.apply();
  if (started && started.value()) return PassOutcome::kInstallerStarted;
  // Nothing started: a later ordinary start must not hide the window because of this file.
  ports.remove_restart_state();
  // The quiet count starts over, so a full quiet spell must pass again before the next attempt.
  state.idle = 0;
  return PassOutcome::kContinue;
}

}  // namespace lumora::updater
