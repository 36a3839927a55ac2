#pragma once
// Dictation as the router and the setup sequence call it.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/records.h"
#include "core/result.h"

namespace lumora::stt {

inline std::atomic<bool> DICTATION_RECORDING{false};
inline std::atomic<bool> DICTATION_MODEL_DOWNLOADING{false};

void prepare_dictation_model(const std::filesystem::path& app_data_dir, bool seb_detected);
// Locks the state itself (with the exam browser refresh).
Result<DictationStartResult> start_dictation(SharedState& state);
Result<std::string> stop_dictation(const std::optional<std::string>& lang, const AppState& snapshot);

}  // namespace lumora::stt
