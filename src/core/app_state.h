#pragma once
// The one shared application state. A holder that lets an exception escape marks its lock
// broken for the rest of the process, and every later attempt to lock fails.

#include <filesystem>
#include <string>

#include "core/guarded.h"

namespace lumora {

inline constexpr const char* kLockBrokenText = "Kunne ikke låse tilstand";

struct ExamState {
  std::string guard_pin;
  bool seb_detected = false;
  bool manual_lock = true;
};

struct AppState {
  std::filesystem::path seed_db_path;
  std::filesystem::path piper_dir;
  std::filesystem::path app_data_dir;
  ExamState exam;
};

// The state every command shares, behind the one lock type.
using SharedState = Guarded<AppState>;

}  // namespace lumora
