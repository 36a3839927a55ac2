#pragma once
// Dictation as the router and the setup sequence call it.

#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/records.h"
#include "core/result.h"
#include "stt/dictation_state.h"

namespace lumora::stt {

void prepare_dictation_model(DictationState& dictation, const std::filesystem::path& app_data_dir,
                             bool seb_detected);
// The state's data folder and exam browser flag, read after the refresh; never fails.
DictationStartResult start_dictation(DictationState& dictation, const std::filesystem::path& app_data_dir,
                                     bool seb_detected);
Result<std::string> stop_dictation(DictationState& dictation, const std::optional<std::string>& lang,
                                   const AppState& snapshot, const DictationOptions& options = {});

}  // namespace lumora::stt
