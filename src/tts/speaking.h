#pragma once
// Turning a text into speech: the neural engine when its program and model are there, the
// system voice (espeak-ng) otherwise; both write a WAV that the playback thread plays.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/process.h"
#include "core/result.h"
#include "tts/speech_state.h"

namespace lumora::tts {

inline constexpr unsigned kLeadInMs = 140;
inline constexpr const char* kFallbackStartError = "Kunne ikke starte systemstemmen espeak-ng: ";

struct PiperRate {
  std::string length_scale;      // two decimals, e.g. "1.25"
  std::string sentence_silence;  // two decimals, e.g. "0.62"
};

// The engine's speed and pause length for a rate (clamped to 0.5 .. 2.0) and word count.
PiperRate piper_rate_parameters(float rate, std::size_t word_count);
// (rate - 1) x 10 from the unclamped rate, clamped to -10 .. 10 and truncated.
int system_voice_rate(float rate);
// espeak-ng words per minute for that rate: 175 at 0, three times as fast at +10.
int espeak_words_per_minute(int system_rate);
std::size_t count_words(std::string_view text);

// The engine run that turns the cleaned text into `out` (no time limit set here).
ProcessSpec piper_process_spec(const std::filesystem::path& engine, const std::filesystem::path& model,
                               const std::string& cleaned, float rate, const std::filesystem::path& out);

// The system voice's run: espeak-ng reads the text from standard input (so no text can
// become an option) and writes `out`; at most a minute.
ProcessSpec system_voice_process_spec(const std::string& cleaned, float rate, const std::string& lang,
                                      const std::filesystem::path& out);

// The engine program inside the speech engine folder.
std::filesystem::path piper_executable(const std::filesystem::path& piper_dir);

struct SpeakOptions {
  // A hung engine would hold up the event loop: past this the run is ended and the system
  // voice speaks.
  std::chrono::milliseconds engine_time_limit{60'000};
};

// Cleans, remembers and speaks the text; returns once the WAV is made and something plays it.
// An empty `piper_dir` means no engine. Fails with kNoSoundDeviceError when nothing can play
// it (the speech flags are down by then). `speech` must outlive the playback.
Status speak_aloud(SpeechState& speech, const std::string& text, float rate, const std::optional<std::string>& lang,
                   const std::filesystem::path& piper_dir, const SpeakOptions& options = {});


std::filesystem::path resolve_piper_dir(const std::filesystem::path& resource_dir);
void start_model_warm_up(const std::filesystem::path& piper_dir);

}  // namespace lumora::tts
