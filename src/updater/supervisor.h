#pragma once
// The update supervisor: a check about every two hours, and an automatic update once the
// user has left the program alone for 15 minutes with its window out of the way.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/restart_file.h"
#include "core/result.h"

namespace lumora::updater {

inline constexpr std::chrono::seconds kSupervisorTick{15};
inline constexpr std::chrono::seconds kCheckInterval{7200};
inline constexpr std::chrono::seconds kFirstCheckOffset{7170};
inline constexpr std::uint32_t kIdleThresholdSeconds = 900;
inline constexpr double kNarrowWidth = 161;  // physical pixels
inline constexpr double kMicroWidth = 121;   // physical pixels

// Everything one pass touches besides the process-wide flags.
struct SupervisorPorts {
  App* app = nullptr;  // window queries on "main"
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<bool()> detect_exam_browser;
  // Grows with every key and click the program sees.
  std::function<std::uint64_t()> user_activity;
  // Speech playing or dictation recording: no restart then.
  std::function<bool()> busy;
  std::function<void()> check_for_updates;
  std::function<std::optional<std::string>()> staged_version;
  std::function<Result<bool>()> apply;
  std::function<void(const AutoRestartState&)> write_restart_state;
  std::function<void()> remove_restart_state;
};

struct SupervisorState {
  std::chrono::steady_clock::time_point last_check;
  std::uint64_t snapshot = 0;
  std::uint32_t idle = 0;
};

enum class PassOutcome { kContinue, kInstallerStarted };

SupervisorState supervisor_start(const SupervisorPorts& ports);
// One pass after the tick's sleep. kInstallerStarted: the caller ends the process.
PassOutcome supervisor_pass(SupervisorState& state, const SupervisorPorts& ports);

// The main window is hidden, minimised, narrow or missing.
bool main_window_out_of_the_way(App& app);
AutoRestartState current_window_state(App& app);

}  // namespace lumora::updater
