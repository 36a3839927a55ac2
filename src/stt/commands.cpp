#include "stt/commands.h"

#include "core/pending.h"

namespace lumora::stt {

void prepare_dictation_model(const std::filesystem::path&, bool) {}
Result<DictationStartResult> start_dictation(SharedState&) { return not_yet_available(); }
Result<std::string> stop_dictation(const std::optional<std::string>&, const AppState&) {
  return not_yet_available();
}

}  // namespace lumora::stt
