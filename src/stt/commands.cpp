/*
 * Forwards the dictation commands to the dictation module unchanged. Preparing the model and
 * starting dictation both pass the data folder and the exam browser flag through.
 */
#include "stt/commands.h"

#include "stt/dictation.h"

namespace lumora::stt {

void prepare_dictation_model(DictationState& dictation, const std::filesystem::path& app_data_dir,
                             bool seb_detected) {
  prepare_model(dictation, app_data_dir, seb_detected);
}

DictationStartResult start_dictation(DictationState& dictation, const std::filesystem::path& app_data_dir,
                                     bool seb_detected) {
  return begin_dictation(dictation, app_data_dir, seb_detected);
}

Result<std::string> stop_dictation(DictationState& dictation, const std::optional<std::string>& lang,
                                   const AppState& snapshot, const DictationOptions& options) {
  // Stopping takes the data and piper folders from the state snapshot rather than from parameters.
  return finish_dictation(dictation, snapshot.app_data_dir, snapshot.piper_dir, lang, options);
}

}  // namespace lumora::stt
