/*
 * Wraps the speech engine's operations for callers that hold the shared application state. Most
 * functions hand their arguments straight to the playback, export and voice modules, and use a
 * rate of 1.0 when none is given. speak_text copies what it needs from the locked state before
 * speaking. speak_selected_text captures the marked text and cleans it before speaking. It ends
 * the pending utterance on every failed or empty path.
 */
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

// Prefixed to the capture error's own text in the Err that speak_selected_text returns.
constexpr const char* kCaptureFailed = "Feil ved henting av markert tekst: ";

// Turns any exception from the capture into an Err, so no exception leaves the speech command.
// Standard exceptions keep their message; anything else gets a fixed one.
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

Status speak_text(SharedState& state, SpeechState& speech, const std::string& text, std::optional<float> rate,
                  const std::optional<std::string>& lang) {
  // Both values are copied out under a short-lived lock, so the lock is released before any voice
  // is prepared or any speech starts.
  std::filesystem::path piper_dir;
  bool seb = false;
  {
    auto g = state.lock();
    if (!g) return Err{kLockBrokenText};
    piper_dir = (*g)->piper_dir;
    seb = (*g)->exam.seb_detected;
  }
  // Preparing runs before speaking, so a foreign language can start loading its voice for this
  // utterance.
  if (lang) prepare_foreign_voice(speech, piper_dir, *lang, seb);
  return speak_aloud(speech, text, rate.value_or(1.0f), lang, piper_dir);
}

Result<std::string> speak_selected_text(App&, SpeechState& speech, std::shared_ptr<Window>, std::optional<float> rate,
                                        const std::optional<std::string>& lang, const AppState& snapshot) {
  // When the capture cannot begin, this returns an empty text and not an error, so nothing is
  // spoken and nothing is reported.
  if (!speech.begin_selection_capture()) return std::string();
  // From here on, every path that fails or has nothing to say must end this pending mark.
  // Otherwise the speech flags stay set.
  const std::uint64_t pending = speech.mark_pending();
  auto captured = run_capture();
  // Ended before the result is checked, so a failed capture still releases the capture.
  speech.end_selection_capture();
  if (!captured) {
    speech.end_utterance(pending);
    return Err{kCaptureFailed + captured.error()};
  }
  const std::string cleaned = clean_text_for_speech(captured.value());
  // Text that cleans down to white space only counts as nothing to say, not as an error.
  if (unicode::trim(cleaned).empty()) {
    speech.end_utterance(pending);
    return std::string();
  }
  auto spoken = speak_aloud(speech, cleaned, rate.value_or(1.0f), lang, snapshot.piper_dir);
  if (!spoken) {
    speech.end_utterance(pending);
    return Err{spoken.error()};
  }
  // Returns the cleaned text that was spoken, not the raw selection.
  return cleaned;
}

Status stop_speech(SpeechState& speech) { return stop_speech_now(speech); }
bool toggle_pause_speech(SpeechState& speech) { return toggle_pause_now(speech); }

Result<std::string> save_speech_to_file(SpeechState& speech, const std::string& text, std::optional<float> rate,
                                        const std::optional<std::string>& lang, const AppState& snapshot) {
  return export_speech(speech, text, rate.value_or(1.0f), lang, snapshot.piper_dir);
}

Result<std::vector<VoicePack>> get_voice_packs(const std::filesystem::path& piper_dir) {
  return list_voice_packs(piper_dir);
}

void prepare_foreign_voice(SpeechState& speech, const std::filesystem::path& piper_dir, const std::string& lang,
                           bool seb_detected) {
  prepare_voice_in_background(speech, piper_dir, lang, seb_detected);
}

Result<std::vector<VoicePack>> download_neural_voice(const std::filesystem::path& piper_dir, const std::string& lang,
                                                     bool seb_detected) {
  return download_voice_pack(piper_dir, lang, seb_detected);
}

}  // namespace lumora::tts
