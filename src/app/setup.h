#pragma once
// The start-up sequence that runs once on the main thread before any command: background
// threads, folders, the lexicon and speech folders, the exam state, the shared state, the
// restore after an update restart, the tray and the caret popup window.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/app_state.h"
#include "core/host.h"
#include "core/result.h"
#include "app/subsystem_state.h"

namespace lumora {

// Each step of the sequence, replaceable in tests. The defaults call the subsystems.
struct SetupSteps {
  std::function<void()> start_input_hook_thread;
  std::function<void(const std::filesystem::path& data_dir)> install_desktop_shortcut_once;
  std::function<std::filesystem::path(const std::filesystem::path& resource_dir)> resolve_seed_db_path;
  std::function<std::filesystem::path(const std::filesystem::path& resource_dir)> resolve_piper_dir;
  // Removes what downloads cut short by the end of an earlier run left behind.
  std::function<void(const std::filesystem::path& data_dir, const std::filesystem::path& piper_dir)>
      remove_unfinished_downloads;
  std::function<void(const std::filesystem::path& piper_dir)> start_model_warm_up;
  std::function<std::string()> exam_guard_pin;
  std::function<bool()> detect_safe_exam_browser;
  std::function<void(stt::DictationState& dictation, const std::filesystem::path& data_dir, bool seb_detected)>
      prepare_dictation_model;
  std::function<void(App& app, SubsystemState& live, const std::filesystem::path& data_dir)> start_update_supervisor;
  std::function<void(const std::shared_ptr<Window>& main, const std::filesystem::path& data_dir, bool seb_detected)>
      restore_window_after_update;
  std::function<Status(App& app, SubsystemState& live)> build_tray;
  std::function<Status(App& app)> create_caret_popup_window;
};

SetupSteps default_setup_steps();

// The folders and files of the shared state (the data folder, the lexicon, the speech folder)
// and the exam state: what both the program and the developer tool need. Creates the data
// folder.
AppState build_app_state(App& app, const SetupSteps& steps);

// Runs the whole sequence and returns the shared state, which lives for the whole process, as
// `live` must.
SharedState& setup_app(App& app, SubsystemState& live, const SetupSteps& steps);

}  // namespace lumora
