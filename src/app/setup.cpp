#include "app/setup.h"

#include <cstdio>

#include "db/commands.h"
#include "desktop/commands.h"
#include "desktop/flags.h"
#include "exam/exam.h"
#include "app/autostart.h"
#include "app/restart_state.h"
#include "core/settings.h"
#include "net/download.h"
#include "app/tray.h"
#include "app/windows.h"
#include "stt/commands.h"
#include "tts/commands.h"
#include "tts/voices.h"
#include "updater/check.h"
#include "updater/commands.h"
#include "updater/status.h"

namespace lumora {

namespace fs = std::filesystem;

// Nothing downloads yet this early in the start, so every part file is a leftover: of a
// voice, of the dictation model, or of an installer in the staging folder.
static void remove_unfinished_downloads(const fs::path& data_dir, const fs::path& piper_dir) {
  net::remove_part_files({tts::voice_models_dir(), piper_dir / "models", data_dir / "stt"});
  updater::remove_stale_parts(updater::staging_dir(data_dir));
}

// The program runs on without the part, but the reason is told once, where whoever starts it
// from a terminal or reads the session log can see it.
static void report_if_failed(const char* part, const Status& made) {
  if (made) return;
  std::fprintf(stderr, "%s ble ikke laget: %s. Lumora kjører videre uten.\n", part, made.error().c_str());
  std::fflush(stderr);
}

SetupSteps default_setup_steps() {
  SetupSteps s;
  s.start_input_hook_thread = desktop::start_input_hook_thread;
  s.install_desktop_shortcut_once = install_desktop_shortcut_once;
  s.resolve_seed_db_path = db::resolve_seed_db_path;
  s.resolve_piper_dir = tts::resolve_piper_dir;
  s.remove_unfinished_downloads = remove_unfinished_downloads;
  s.start_model_warm_up = tts::start_model_warm_up;
  s.exam_guard_pin = settings::exam_guard_pin;
  s.detect_safe_exam_browser = exam::detect_safe_exam_browser;
  s.prepare_dictation_model = stt::prepare_dictation_model;
  s.start_update_supervisor = [](App& app, SubsystemState& live, const fs::path& data_dir) {
    updater::SupervisorWatch watch;
    watch.detect_exam_browser = exam::detect_safe_exam_browser;
    watch.user_activity = [] { return desktop::USER_ACTIVITY_COUNTER.load(); };
    watch.busy = [&live] { return live.speech.read().active || live.dictation.recording(); };
    updater::start_update_supervisor(app, data_dir, std::move(watch));
  };
  s.restore_window_after_update = restore_window_after_update;
  s.build_tray = build_tray;
  s.create_caret_popup_window = create_caret_popup_window;
  return s;
}

static fs::path data_folder(App& app) {
  fs::path dir = app.app_data_dir().value_or(fs::path("."));
  std::error_code ec;
  fs::create_directories(dir, ec);  // an existing folder is fine; errors show up at use
  return dir;
}

static ExamState build_exam_state(const SetupSteps& steps) {
  ExamState exam;
  exam.guard_pin = steps.exam_guard_pin();
  exam.seb_detected = steps.detect_safe_exam_browser();
  exam.manual_lock = true;  // every start begins in exam mode
  return exam;
}

AppState build_app_state(App& app, const SetupSteps& steps) {
  AppState state;
  const fs::path resources = app.resource_dir().value_or(fs::path("."));
  state.app_data_dir = data_folder(app);
  state.seed_db_path = steps.resolve_seed_db_path(resources);
  state.piper_dir = steps.resolve_piper_dir(resources);
  state.exam = build_exam_state(steps);
  return state;
}

SharedState& setup_app(App& app, SubsystemState& live, const SetupSteps& steps) {
  steps.start_input_hook_thread();
  const fs::path resources = app.resource_dir().value_or(fs::path("."));
  const fs::path data_dir = data_folder(app);
  steps.install_desktop_shortcut_once(data_dir);

  AppState state;
  state.app_data_dir = data_dir;
  state.seed_db_path = steps.resolve_seed_db_path(resources);
  state.piper_dir = steps.resolve_piper_dir(resources);
  steps.remove_unfinished_downloads(data_dir, state.piper_dir);
  steps.start_model_warm_up(state.piper_dir);
  state.exam = build_exam_state(steps);
  const bool seb_at_start = state.exam.seb_detected;
  steps.prepare_dictation_model(live.dictation, data_dir, seb_at_start);
  steps.start_update_supervisor(app, live, data_dir);

  // Lives until the process ends; detached threads may still reach it during exit.
  auto* shared = new SharedState(std::move(state));

  if (auto main = app.get_window(kMainLabel)) steps.restore_window_after_update(main, data_dir, seb_at_start);
  report_if_failed("Ikonet i systemstatusfeltet", steps.build_tray(app, live));
  report_if_failed("Forslagsvinduet", steps.create_caret_popup_window(app));
  return *shared;
}

}  // namespace lumora
