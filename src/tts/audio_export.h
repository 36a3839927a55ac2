#pragma once
// Saving what was read aloud as an audio file in the user's download folder: the last
// utterance's WAV when there is one, else a fresh engine run; made two-channel, compressed
// to M4A with ffmpeg's AAC encoder, or kept as WAV when that cannot be done.

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"
#include "tts/speech_state.h"

namespace lumora::tts {

inline constexpr const char* kNothingToSave = "Ingen tekst å lagre – les opp tekst eller et ord først.";
inline constexpr const char* kCannotMakeAudio = "Kunne ikke generere lydfil – prøv å lese opp teksten først.";

// A two-channel copy of a 16-bit WAV with `lead_in_ms` of silence in front; mono samples are
// raised by a quarter (clamped). False when the source is not a WAV or the target cannot be
// written.
bool write_stereo_wav(const std::filesystem::path& source, const std::filesystem::path& target, unsigned lead_in_ms);

// Answers the saved file's name (no folder). Without a text, the text `speech` last read aloud.
Result<std::string> export_speech(SpeechState& speech, const std::string& text, float rate,
                                  const std::optional<std::string>& lang, const std::filesystem::path& piper_dir);

}  // namespace lumora::tts
