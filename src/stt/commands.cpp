#include "stt/commands.h"

#include "stt/dictation.h"

namespace lumora::stt {

void prepare_dictation_model(const std::filesystem::path& app_data_dir, bool seb_detected) {
  prepare_model(app_data_dir, seb_detected);
}

DictationStartResult start_dictation(const std::filesystem::path& app_data_dir, bool seb_detected) {
  return begin_dictation(app_data_dir, seb_detected);
}

Result<std::string> stop_dictation(const std::optional<std::string>& lang, const AppState& snapshot) {
  return finish_dictation(snapshot.app_data_dir, snapshot.piper_dir, lang);
}

}  // namespace lumora::stt
