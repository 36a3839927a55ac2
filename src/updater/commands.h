#pragma once
// Updates as the router and the setup sequence call them.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/app_state.h"
#include "core/host.h"
#include "core/records.h"
#include "core/result.h"

namespace lumora::updater {

Result<UpdateStatus> get_update_status(const std::filesystem::path& app_data_dir);
// Runs on a blocking worker; `snapshot` was copied after the exam browser refresh.
Result<UpdateStatus> check_for_updates_now(const AppState& snapshot);
// true: the installer was launched (the caller then ends the process).
Result<bool> apply_staged_update_now(const std::filesystem::path& app_data_dir);
// What the supervisor reads of the rest of the program; the program wires it.
struct SupervisorWatch {
  std::function<bool()> detect_exam_browser;
  std::function<std::uint64_t()> user_activity;
  std::function<bool()> busy;
};
void start_update_supervisor(App& app, const std::filesystem::path& app_data_dir, SupervisorWatch watch);

}  // namespace lumora::updater
