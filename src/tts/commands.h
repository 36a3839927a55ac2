#pragma once
// Speech output as the router and the setup sequence call it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/host.h"
#include "core/records.h"
#include "core/result.h"
#include "tts/flags.h"

namespace lumora::tts {

std::filesystem::path resolve_piper_dir(const std::filesystem::path& resource_dir);
void start_model_warm_up(const std::filesystem::path& piper_dir);

// Locks the state itself.
Status speak_text(SharedState& state, const std::string& text, std::optional<float> rate,
                  const std::optional<std::string>& lang);
Status speak_aloud(const std::string& text, float rate, const std::optional<std::string>& lang,
                   const std::filesystem::path& piper_dir);
// Runs on a blocking worker; `snapshot` is the state copied under a brief lock.
Result<std::string> speak_selected_text(App& app, std::shared_ptr<Window> calling,
                                        std::optional<float> rate,
                                        const std::optional<std::string>& lang,
                                        const AppState& snapshot);
Status stop_speech();
bool toggle_pause_speech();
Result<std::string> save_speech_to_file(const std::string& text, std::optional<float> rate,
                                        const std::optional<std::string>& lang,
                                        const AppState& snapshot);
Result<std::vector<VoicePack>> get_voice_packs(const std::filesystem::path& piper_dir);
void prepare_foreign_voice(const std::filesystem::path& piper_dir, const std::string& lang,
                           bool seb_detected);
Result<std::vector<VoicePack>> download_neural_voice(const std::filesystem::path& piper_dir,
                                                     const std::string& lang, bool seb_detected);

}  // namespace lumora::tts
