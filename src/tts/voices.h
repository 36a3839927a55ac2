#pragma once
// Which voice speaks a language: the neural model file for the engine, and the system
// voice (espeak-ng) for the fallback.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora::tts {

inline constexpr const char* kBuiltInModelFile = "no_NO-talesyntese-medium.onnx";

// The two-letter codes of the voice pack table, in table order.
bool is_voice_pack_code(std::string_view code);
// True for "", "no", "nb", "nn", "nob", "nno" and "all".
bool is_norwegian_code(std::string_view code);

// The per-user folder of downloaded voices (created on demand; a failure shows up at use).
std::filesystem::path voice_models_dir();
// The model to give the engine. A code outside the table counts as Norwegian, so no code
// can become part of a path. The file need not exist.
std::filesystem::path voice_model_path(const std::filesystem::path& piper_dir, std::string_view code);

// The espeak-ng voice for a language code; Norwegian Bokmål for anything unknown.
std::string_view system_voice_for(std::string_view code);

}  // namespace lumora::tts
