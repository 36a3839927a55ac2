#pragma once
// Which voice speaks a language: the neural model file for the engine, and the system
// voice (espeak-ng) for the fallback.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/result.h"
#include "tts/speech_state.h"

namespace lumora::tts {

inline constexpr const char* kBuiltInModelFile = "no_NO-talesyntese-medium.onnx";

// One downloadable neural voice: the model id joins locale, voice and quality; the download
// path is relative to the voice download base address.
struct VoicePackEntry {
  std::string_view lang;
  std::string_view label;
  std::string_view model_name;
  std::uint32_t size_mb;
  std::string_view download_path;
};

// The seventeen voice packs in the order the settings page lists them.
std::span<const VoicePackEntry> voice_pack_table();

// Setting with the root address of the public voice repository's downloads.
inline constexpr const char* kVoiceBaseSetting = "voice_download_base_url";
inline constexpr const char* kVoiceBaseDefault = "https://huggingface.co/rhasspy/piper-voices/resolve/main";
std::string voice_download_base();

inline constexpr const char* kEngineNeural = "Nevral Piper ONNX (Offline)";
inline constexpr const char* kEngineSystem = "OS-syntese (Kan oppgraderes)";

// The two-letter codes of the voice pack table, in table order.
bool is_voice_pack_code(std::string_view code);
// True for "", "no", "nb", "nn", "nob", "nno" and "all".
bool is_norwegian_code(std::string_view code);

// The per-user folder of downloaded voices (created on demand; a failure shows up at use).
std::filesystem::path voice_models_dir();
// The model to give the engine. A code outside the table counts as Norwegian, so no code
// can become part of a path. The file need not exist.
std::filesystem::path voice_model_path(const std::filesystem::path& piper_dir, std::string_view code);

// The packs with their installed state, in table order.
std::vector<VoicePack> list_voice_packs(const std::filesystem::path& piper_dir);
// Fetches a pack's configuration and model (blocks for minutes at most); answers the new list.
Result<std::vector<VoicePack>> download_voice_pack(const std::filesystem::path& piper_dir, const std::string& code,
                                                   bool seb_detected);
// Starts a background download of a missing foreign voice; one per language at a time, kept
// in `speech`, which must outlive it.
void prepare_voice_in_background(SpeechState& speech, const std::filesystem::path& piper_dir, std::string_view code,
                                 bool seb_detected);
// Body of that background thread; the code leaves the in-progress set at the end.
void run_voice_download(SpeechState& speech, const std::filesystem::path& piper_dir, const std::string& code);

// The espeak-ng voice for a language code; Norwegian Bokmål for anything unknown.
std::string_view system_voice_for(std::string_view code);

}  // namespace lumora::tts
