#include "tts/commands.h"

#include "lib/pending.h"

namespace lumora::tts {

std::filesystem::path resolve_piper_dir(const std::filesystem::path& resource_dir) {
  return resource_dir / "speech";
}
void start_model_warm_up(const std::filesystem::path&) {}

Status speak_text(SharedState&, const std::string&, std::optional<float>, const std::optional<std::string>&) {
  return not_yet_available();
}
Status speak_aloud(const std::string&, float, const std::optional<std::string>&, const std::filesystem::path&) {
  return not_yet_available();
}
Result<std::string> speak_selected_text(App&, std::shared_ptr<Window>, std::optional<float>,
                                        const std::optional<std::string>&, const AppState&) {
  return not_yet_available();
}
Status stop_speech() { return not_yet_available(); }
bool toggle_pause_speech() { return SPEECH_PAUSED.load(); }
Result<std::string> save_speech_to_file(const std::string&, std::optional<float>,
                                        const std::optional<std::string>&, const AppState&) {
  return not_yet_available();
}
Result<std::vector<VoicePack>> get_voice_packs(const std::filesystem::path&) { return not_yet_available(); }
void prepare_foreign_voice(const std::filesystem::path&, const std::string&, bool) {}
Result<std::vector<VoicePack>> download_neural_voice(const std::filesystem::path&, const std::string&, bool) {
  return not_yet_available();
}

}  // namespace lumora::tts
