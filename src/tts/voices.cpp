#include "tts/voices.h"

#include <system_error>

#include "core/paths.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

struct VoiceLanguage {
  std::string_view code;
  std::string_view espeak_voice;
};

// The languages of the voice pack table and the matching espeak-ng voices.
constexpr VoiceLanguage kLanguages[] = {
    {"no", "nb"}, {"en", "en-us"}, {"de", "de"}, {"es", "es"}, {"fr", "fr-fr"}, {"ar", "ar"},
    {"uk", "uk"}, {"ru", "ru"},    {"tr", "tr"}, {"pl", "pl"}, {"fa", "fa"},    {"vi", "vi"},
    {"it", "it"}, {"pt", "pt-br"}, {"lt", "lt"}, {"th", "th"}, {"ku", "ku"},
};

}  // namespace

bool is_voice_pack_code(std::string_view code) {
  for (const auto& l : kLanguages) {
    if (l.code == code) return true;
  }
  return false;
}

bool is_norwegian_code(std::string_view code) {
  return code.empty() || code == "no" || code == "nb" || code == "nn" || code == "nob" || code == "nno" ||
         code == "all";
}

fs::path voice_models_dir() {
  fs::path dir = paths::app_data_dir() / "models";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path voice_model_path(const fs::path& piper_dir, std::string_view code) {
  if (is_norwegian_code(code) || !is_voice_pack_code(code) || code == "no") {
    return piper_dir / "models" / kBuiltInModelFile;
  }
  const std::string name = std::string(code) + "_model.onnx";
  fs::path downloaded = voice_models_dir() / name;
  std::error_code ec;
  if (fs::exists(downloaded, ec)) return downloaded;
  return piper_dir / "models" / name;
}

std::string_view system_voice_for(std::string_view code) {
  for (const auto& l : kLanguages) {
    if (l.code == code) return l.espeak_voice;
  }
  return "nb";
}

}  // namespace lumora::tts
