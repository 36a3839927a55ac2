#include "tts/speaking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/process.h"
#include "core/unicode.h"
#include "core/wav.h"
#include "tts/cleaner.h"
#include "tts/piper_phonetics.h"
#include "tts/playback.h"
#include "tts/voices.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kSystemVoiceTimeLimit{60};

std::string two_decimals(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

// Rate of a JSON number that is not finite cannot arrive, but a NaN would poison every formula.
float sane_rate(float rate) { return std::isnan(rate) ? 1.0f : rate; }

// Pads the fresh WAV, keeps a copy for the export, then plays it unless a newer utterance or a
// stop came in while it was being made. False when nothing could play it.
bool hand_to_playback(SpeechState& speech, const fs::path& dir, const fs::path& out, std::uint64_t generation) {
  pad_leading_silence(out, kLeadInMs);
  std::error_code ec;
  fs::copy_file(out, dir / kLastWavName, fs::copy_options::overwrite_existing, ec);
  if (!speech.current(generation)) {
    fs::remove(out, ec);
    return true;
  }
  return start_playback_thread(speech, out, generation);
}

// kUnheard: the speech was made, but no device or player could play it.
enum class Synth { kDone, kFailed, kUnheard };

Synth speak_with_piper(SpeechState& speech, const std::string& cleaned, float rate, const std::string& lang,
                       const fs::path& piper_dir, const SpeakOptions& options) {
  const fs::path engine = piper_executable(piper_dir);
  const fs::path model = voice_model_path(piper_dir, lang);
  if (!file_exists(engine) || !file_exists(model)) return Synth::kFailed;
  auto dir = speech_temp_dir();
  if (!dir) return Synth::kFailed;

  const std::uint64_t generation = speech.begin_utterance();
  silence_device();

  const fs::path out = rotating_wav_path(dir.value(), generation);
  std::error_code ec;
  fs::remove(out, ec);  // an old file must not pass for this run's output
  ProcessSpec desc = piper_process_spec(engine, model, cleaned, rate, out);
  desc.timeout = options.engine_time_limit;

  auto run = system_process_runner().run(desc);
  if (!run || !run.value().success() || !file_exists(out)) {
    fs::remove(out, ec);
    speech.clear_active_if_current(generation);
    return Synth::kFailed;
  }
  return hand_to_playback(speech, dir.value(), out, generation) ? Synth::kDone : Synth::kUnheard;
}

// The system voice: espeak-ng reads the text from standard input, so no text can become an
// option, and writes a WAV that plays like the engine's, with pause and stop.
Status speak_with_system_voice(SpeechState& speech, const std::string& cleaned, float rate, const std::string& lang) {
  const std::uint64_t generation = speech.begin_utterance();
  silence_device();
  auto dir = speech_temp_dir();
  if (!dir) {
    speech.clear_active_if_current(generation);
    return Err{kFallbackStartError + dir.error()};
  }
  const fs::path out = rotating_wav_path(dir.value(), generation);
  std::error_code ec;
  fs::remove(out, ec);

  auto run = system_process_runner().run(system_voice_process_spec(cleaned, rate, lang, out));
  if (!run) {
    speech.clear_active_if_current(generation);
    return Err{kFallbackStartError + run.error()};
  }
  if (!run.value().success() || !file_exists(out)) {
    // It started, so the call succeeded; there is just nothing to play.
    fs::remove(out, ec);
    speech.clear_active_if_current(generation);
    return ok_status();
  }
  if (!hand_to_playback(speech, dir.value(), out, generation)) return Err{kNoSoundDeviceError};
  return ok_status();
}

}  // namespace

ProcessSpec piper_process_spec(const fs::path& engine, const fs::path& model, const std::string& cleaned, float rate,
                               const fs::path& out) {
  fs::path engine_dir = engine.parent_path();
  if (engine_dir.empty()) engine_dir = ".";
  const PiperRate p = piper_rate_parameters(rate, count_words(cleaned));
  ProcessSpec desc;
  desc.argv = {engine.string(),
               "--model", model.string(),
               "--espeak_data", (engine_dir / "espeak-ng-data").string(),
               "--noise_scale", "0.55",
               "--noise_w", "0.38",
               "--length_scale", p.length_scale,
               "--sentence_silence", p.sentence_silence,
               "--output_file", out.string()};
  desc.cwd = engine_dir;
  desc.env["LD_LIBRARY_PATH"] = engine_dir.string();
  if (const char* path = std::getenv("PATH")) desc.env["PATH"] = engine_dir.string() + ":" + path;
  desc.stdin_data = prepare_piper_text(cleaned);
  return desc;
}

ProcessSpec system_voice_process_spec(const std::string& cleaned, float rate, const std::string& lang,
                                      const fs::path& out) {
  char wpm[16];
  auto w = std::to_chars(wpm, wpm + sizeof wpm, espeak_words_per_minute(system_voice_rate(rate)));
  ProcessSpec desc;
  desc.argv = {"espeak-ng", "-v", std::string(system_voice_for(lang)), "-s", std::string(wpm, w.ptr),
               "-b", "1", "-w", out.string(), "--stdin"};
  desc.stdin_data = replace_all(cleaned, " / ", ", ");
  desc.timeout = kSystemVoiceTimeLimit;
  return desc;
}

PiperRate piper_rate_parameters(float rate, std::size_t word_count) {
  const float r = std::clamp(sane_rate(rate), 0.5f, 2.0f);
  const bool long_text = word_count >= 3;
  const float base_length = long_text ? 1.25f : 1.1f;
  const float base_pause = long_text ? 0.62f : 0.42f;
  const float length = std::clamp(base_length / std::pow(r, 0.82f), 0.68f, 1.85f);
  const float pause = std::clamp(base_pause / std::pow(r, 0.65f), 0.25f, 0.9f);
  return {two_decimals(length), two_decimals(pause)};
}

int system_voice_rate(float rate) {
  const float v = std::clamp((sane_rate(rate) - 1.0f) * 10.0f, -10.0f, 10.0f);
  return static_cast<int>(v);  // truncates toward zero
}

int espeak_words_per_minute(int system_rate) {
  const double wpm = 175.0 * std::pow(3.0, system_rate / 10.0);
  return std::clamp(static_cast<int>(std::lround(wpm)), 80, 450);
}

std::size_t count_words(std::string_view text) { return split_words(unicode::decode(text)).size(); }

fs::path piper_executable(const fs::path& piper_dir) { return piper_dir / "piper" / "piper"; }

Status speak_aloud(SpeechState& speech, const std::string& text, float rate, const std::optional<std::string>& lang,
                   const fs::path& piper_dir, const SpeakOptions& options) {
  speech.clear_paused();
  const std::string cleaned = clean_text_for_speech(text);
  if (unicode::trim(cleaned).empty()) return ok_status();
  speech.remember_spoken(cleaned);
  const std::string code = unicode::to_lower(unicode::trim(lang.value_or("no")));
  if (!piper_dir.empty()) {
    // The system voice plays through the same device: no second try when that is missing.
    switch (speak_with_piper(speech, cleaned, rate, code, piper_dir, options)) {
      case Synth::kDone:
        return ok_status();
      case Synth::kUnheard:
        return Err{kNoSoundDeviceError};
      case Synth::kFailed:
        break;
    }
  }
  return speak_with_system_voice(speech, cleaned, rate, code);
}

fs::path resolve_piper_dir(const fs::path& resource_dir) {
  return paths::find_shipped(resource_dir, "piper", paths::executable_dir(), false);
}

void start_model_warm_up(const fs::path& piper_dir) {
  const fs::path model = piper_dir / "models" / kBuiltInModelFile;
  try {
    std::thread([model] {
      // Only the file cache matters: read it through once and drop it.
      std::ifstream in(model, std::ios::binary);
      char buf[1 << 16];
      while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without the warm-up the first utterance only waits a little longer.
  }
}

}  // namespace lumora::tts
