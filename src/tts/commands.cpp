#include "tts/commands.h"

#include <exception>

#include "core/unicode.h"
#include "tts/audio_export.h"
#include "tts/cleaner.h"
#include "tts/playback.h"
#include "tts/selection.h"
#include "tts/speaking.h"
#include "tts/voices.h"

namespace lumora::tts {

namespace {

constexpr const char* kCaptureFailed = "Feil ved henting av markert tekst: ";

Result<std::string> run_capture() {
  try {
    return capture_selection();
  } catch (const std::exception& e) {
    return Err{e.what()};
  } catch (...) {
    return Err{"ukjent feil"};
  }
}

}  // namespace

Status speak_text(SharedState& state, const std::string& text, std::optional<float> rate,
                  const std::optional<std::string>& lang) {
  std::filesystem::path piper_dir;
  bool seb = false;
  {
    auto g = state.lock();
    if (!g) return Err{kLockBrokenText};
    piper_dir = (*g)->piper_dir;
    seb = (*g)->exam.seb_detected;
  }
  if (lang) prepare_foreign_voice(piper_dir, *lang, seb);
  return speak_aloud(text, rate.value_or(1.0f), lang, piper_dir);
}

Result<std::string> speak_selected_text(App&, std::shared_ptr<Window>, std::optional<float> rate,
                                        const std::optional<std::string>& lang, const AppState& snapshot) {
  if (SPEAK_SELECTION_BUSY.exchange(true)) return std::string();
  const std::uint64_t pending = mark_speech_pending();
  auto captured = run_capture();
  SPEAK_SELECTION_BUSY.exchange(false);
  if (!captured) {
    clear_flags_if_current(pending);
    return Err{kCaptureFailed + captured.error()};
  }
  const std::string cleaned = clean_text_for_speech(captured.value());
  if (unicode::trim(cleaned).empty()) {
    clear_flags_if_current(pending);
    return std::string();
  }
  auto spoken = speak_aloud(cleaned, rate.value_or(1.0f), lang, snapshot.piper_dir);
  if (!spoken) {
    clear_flags_if_current(pending);
    return Err{spoken.error()};
  }
  return cleaned;
}

Status stop_speech() { return stop_speech_now(); }
bool toggle_pause_speech() { return toggle_pause_now(); }

Result<std::string> save_speech_to_file(const std::string& text, std::optional<float> rate,
                                        const std::optional<std::string>& lang, const AppState& snapshot) {
  return export_speech(text, rate.value_or(1.0f), lang, snapshot.piper_dir);
}

Result<std::vector<VoicePack>> get_voice_packs(const std::filesystem::path& piper_dir) {
  return list_voice_packs(piper_dir);
}

void prepare_foreign_voice(const std::filesystem::path& piper_dir, const std::string& lang, bool seb_detected) {
  prepare_voice_in_background(piper_dir, lang, seb_detected);
}

Result<std::vector<VoicePack>> download_neural_voice(const std::filesystem::path& piper_dir, const std::string& lang,
                                                     bool seb_detected) {
  return download_voice_pack(piper_dir, lang, seb_detected);
}

}  // namespace lumora::tts
