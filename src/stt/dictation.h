#pragma once
// Dictation: the recogniser model and its one download, the recording's checks, the
// whisper-cli run, the transcript filter and the spoken punctuation.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/result.h"
#include "stt/dictation_state.h"

namespace lumora::stt {

inline constexpr const char* kModelFile = "nb-whisper-base-q5_0.bin";
inline constexpr const char* kRecordingFile = "lumora_dictation.wav";
inline constexpr const char* kModelUrlSetting = "dictation_model_url";
inline constexpr const char* kModelUrlDefault =
    "https://huggingface.co/NbAiLab/nb-whisper-base/resolve/main/ggml-model-q5_0.bin";

// The model is missing: what the pupil is told, for each reason, instead of being asked to
// speak into something that cannot be understood yet.
inline constexpr const char* kInstallingMessage =
    "Talemodellen for norsk diktering mangler og lastes ned fra Nasjonalbiblioteket nå (bare første gang). "
    "Talen tolkes når nedlastingen er ferdig – klikk mikrofonen igjen når du er ferdig med å snakke.";
inline constexpr const char* kModelUnavailableMessage =
    "Talemodellen for norsk diktering mangler og kan ikke lastes ned under eksamen. Diktering virker når "
    "modellen er lastet ned utenom eksamen.";
inline constexpr const char* kModelMissingMessage =
    "Talemodellen for norsk diktering mangler, så talen kunne ikke tolkes. Den lastes ned fra "
    "Nasjonalbiblioteket neste gang Lumora starter med nettilgang.";
inline constexpr const char* kListeningMessage =
    "Lytter... Snakk nå, og klikk på mikrofonen igjen når du er ferdig.";
// Says where Linux desktops keep the microphone switch.
inline constexpr const char* kNoSoundMessage =
    "Ingen lyd fra mikrofonen ble fanget opp – sjekk at mikrofonen er slått PÅ og ikke dempet under "
    "Innstillinger -> Lyd -> Inndata.";
// The recorder could not open a capture device: nothing listens, so nothing says "Lytter".
inline constexpr const char* kNoMicrophoneMessage =
    "Fant ingen mikrofon. Koble til en mikrofon, og sjekk at den ikke er dempet under Innstillinger -> Lyd -> "
    "Inndata.";
inline constexpr const char* kNothingHeardMessage =
    "Hørte ingen tydelig tale – prøv å snakke litt nærmere mikrofonen.";

inline constexpr std::chrono::milliseconds kStopSettle{160};

std::filesystem::path model_path(const std::filesystem::path& app_data_dir);
// The recording in the private temp folder; empty when that folder cannot be made.
std::filesystem::path recording_path();

// The whisper-cli language code for the page's language argument.
std::string whisper_language(const std::optional<std::string>& lang);
// The next output line worth keeping (trimmed), or none when the source is used up.
std::optional<std::string> next_transcript_line(const std::function<std::optional<std::string>()>& lines);
// whisper-cli's standard output as the dictated text, spoken punctuation applied.
std::string transcript_text(std::string_view stdout_bytes);
// The punctuation words of an already joined, space-padded text.
std::string apply_spoken_punctuation(std::string text);

// Usable: longer than 512 bytes and some sample of magnitude 251 or more after the header.
bool recording_has_sound(std::string_view wav_bytes);

// The recogniser programs to try, in order.
std::vector<std::filesystem::path> whisper_candidates(const std::filesystem::path& piper_dir,
                                                      const std::filesystem::path& app_data_dir,
                                                      const DictationOptions& options);

// `state` must outlive the model download these may start.
DictationStartResult begin_dictation(DictationState& state, const std::filesystem::path& app_data_dir,
                                     bool seb_detected);
bool ensure_dictation_model(DictationState& state, const std::filesystem::path& model, bool seb_detected);
void download_dictation_model(DictationState& state, const std::filesystem::path& model);
void prepare_model(DictationState& state, const std::filesystem::path& app_data_dir, bool seb_detected);
Result<std::string> finish_dictation(DictationState& state, const std::filesystem::path& app_data_dir,
                                     const std::filesystem::path& piper_dir, const std::optional<std::string>& lang,
                                     const DictationOptions& options = {});

}  // namespace lumora::stt
