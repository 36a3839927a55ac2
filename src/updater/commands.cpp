/*
 * Connects the updater to the host program. Each check builds its config from the current settings
 * and creates a fresh curl fetcher. Apply receives the executable path and the private temp
 * folder. The supervisor runs on a detached thread, and its ports call back into these same
 * functions. Its loop never returns; it ends the process with code 0 once a pass reports an
 * installer started.
 */
#include "updater/commands.h"

#include <thread>

#include "core/paths.h"
#include "updater/apply.h"
#include "updater/check.h"
#include "updater/config.h"
#include "updater/status.h"
#include "updater/supervisor.h"

namespace lumora::updater {

namespace fs = std::filesystem;

namespace {

// An error from the paths layer becomes "no temp dir", so apply then launches the staged file in
// place.
std::optional<fs::path> private_temp() {
  auto dir = paths::private_temp_dir();
  if (!dir) return std::nullopt;
  return dir.value();
}

[[noreturn]] void run_update_supervisor(App& app, fs::path data_dir, SupervisorWatch watch) {
  // Tests run the supervisor's clock faster; its sleeps shrink by the same factor.
  const int scale = supervisor_time_scale();
  const auto started = std::chrono::steady_clock::now();
  SupervisorPorts ports;
  ports.app = &app;
  // With scale 10, three real seconds after `started` read as thirty.
  ports.now = [scale, started] { return started + (std::chrono::steady_clock::now() - started) * scale; };
  ports.detect_exam_browser = std::move(watch.detect_exam_browser);
  ports.user_activity = std::move(watch.user_activity);
  ports.busy = std::move(watch.busy);
  // Background checks always pass seb_detected false, so they never take the on-disk-status
  // shortcut. The result is dropped because check_for_updates stores the status itself.
  ports.check_for_updates = [data_dir] {
    AppState snapshot;
    snapshot.app_data_dir = data_dir;
    snapshot.exam.seb_detected = false;
    (void)check_for_updates_now(snapshot);
  };
  ports.staged_version = [data_dir] { return staged_update_version(data_dir); };
  ports.apply = [data_dir] { return apply_staged_update_now(data_dir); };
  ports.write_restart_state = [data_dir](const AutoRestartState& s) { (void)write_auto_restart_state(data_dir, s); };
  ports.remove_restart_state = [data_dir] { remove_auto_restart_state(data_dir); };

  SupervisorState state = supervisor_start(ports);
  while (true) {
    // The tick is cast to milliseconds before the integer division, so a scaled sleep keeps
    // millisecond precision.
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::milliseconds>(kSupervisorTick) / scale);
    // Only this outcome leaves the loop, and it does so by ending the process.
    if (supervisor_pass(state, ports) == PassOutcome::kInstallerStarted) app.exit_process(0);
  }
}

}  // namespace

Result<UpdateStatus> get_update_status(const fs::path& app_data_dir) {
  return updater::get_update_status(app_data_dir, paths::executable_path());
}

Result<UpdateStatus> check_for_updates_now(const AppState& snapshot) {
  const UpdaterConfig config = config_from_settings();
  auto fetcher = net::make_curl_fetcher(config.net);
  return check_for_updates(config, *fetcher, paths::executable_path(), snapshot.app_data_dir,
                           snapshot.exam.seb_detected);
}

Result<bool> apply_staged_update_now(const fs::path& app_data_dir) {
  return apply_staged_update(config_from_settings(), system_installer_launcher(), paths::executable_path(),
                             app_data_dir, private_temp());
}

void start_update_supervisor(App& app, const fs::path& app_data_dir, SupervisorWatch watch) {
  // `app` is captured by reference, so it must live as long as the process. The folder is copied
  // and the watch is moved into the thread.
  std::thread([&app, dir = app_data_dir, watch = std::move(watch)]() mutable {
    run_update_supervisor(app, dir, std::move(watch));
  }).detach();
}

}  // namespace lumora::updater
