/*
 * Declares the speech commands that the router and the setup sequence call. Each command takes the
 * speech state it acts on. speak_selected_text expects to run on a worker, with a state snapshot
 * taken beforehand. speak_text takes the lock on the shared state itself. stop_speech and
 * toggle_pause_speech act on the current utterance right away.
 */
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
#include "tts/speaking.h"
#include "tts/speech_state.h"

namespace lumora::tts {

std::filesystem::path resolve_piper_dir(const std::filesystem::path& resource_dir);
void start_model_warm_up(const std::filesystem::path& piper_dir);

// Locks the state itself.
Status speak_text(SharedState& state, SpeechState& speech, const std::string& text, std::optional<float> rate,
                  const std::optional<std::string>& lang);
// Runs on a blocking worker; `snapshot` is the state copied under a brief lock.
Result<std::string> speak_selected_text(App& app, SpeechState& speech, std::shared_ptr<Window> calling,
                                        std::optional<float> rate,
                                        const std::optional<std::string>& lang,
                                        const AppState& snapshot);
Status stop_speech(SpeechState& speech);
// Returns true when this call paused speech and false when it resumed it.
bool toggle_pause_speech(SpeechState& speech);
// Writes the speech to a file instead of playing it. On success the result holds a text from the
// export module.
Result<std::string> save_speech_to_file(SpeechState& speech, const std::string& text, std::optional<float> rate,
                                        const std::optional<std::string>& lang,
                                        const AppState& snapshot);
Result<std::vector<VoicePack>> get_voice_packs(const std::filesystem::path& piper_dir);
// Starts preparing the voice for `lang` in the background and returns without waiting.
// seb_detected is passed on unchanged.
void prepare_foreign_voice(SpeechState& speech, const std::filesystem::path& piper_dir, const std::string& lang,
                           bool seb_detected);
// Downloads the voice pack for `lang` and answers with the list of voice packs.
Result<std::vector<VoicePack>> download_neural_voice(const std::filesystem::path& piper_dir,
                                                     const std::string& lang, bool seb_detected);

}  // namespace lumora::tts
