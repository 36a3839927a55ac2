#include "tts/audio_export.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/files.h"
#include "core/paths.h"
#include "core/process.h"
#include "core/unicode.h"
#include "core/wav.h"
#include "tts/cleaner.h"
#include "tts/playback.h"
#include "tts/speaking.h"
#include "tts/voices.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kReuseLeadInMs = 250;
constexpr unsigned kFreshLeadInMs = 300;
constexpr std::uintmax_t kMinReusableWav = 201;
constexpr std::uintmax_t kMinResult = 100;

std::uintmax_t size_of(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return 0;
  const auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

std::uint64_t seconds_now() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

// A fresh run of the voice that speaking would use into `raw`, then its stereo form: the
// engine when its program and the language's model are there and it makes the file, else the
// system voice. False when there is no stereo file.
bool synthesise(const std::string& cleaned, float rate, const std::optional<std::string>& lang,
                const fs::path& piper_dir, const fs::path& raw, const fs::path& stereo) {
  const std::string code = unicode::to_lower(unicode::trim(lang.value_or("no")));
  const fs::path engine = piper_executable(piper_dir);
  const fs::path model = voice_model_path(piper_dir, code);
  remove_quietly(raw);
  // Runs on a pool worker, so the engine may take as long as it needs.
  bool made = !piper_dir.empty() && size_of(engine) > 0 && file_exists(model) &&
              system_process_runner().run(piper_process_spec(engine, model, cleaned, rate, raw)) &&
              size_of(raw) > 0;
  if (!made) {
    remove_quietly(raw);
    auto run = system_process_runner().run(system_voice_process_spec(cleaned, rate, code, raw));
    made = run && run.value().success() && size_of(raw) > 0;
  }
  made = made && write_stereo_wav(raw, stereo, kFreshLeadInMs);
  remove_quietly(raw);
  return made;
}

// ffmpeg's own AAC encoder into an MP4 audio container; every path absolute, so none can
// pass for an option.
void compress(const fs::path& stereo, const fs::path& m4a) {
  ProcessSpec desc;
  desc.argv = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", fs::absolute(stereo).string(),
               "-c:a", "aac", "-b:a", "128k", "-f", "ipod", fs::absolute(m4a).string()};
  (void)system_process_runner().run(desc);
}

}  // namespace

bool write_stereo_wav(const fs::path& source, const fs::path& target, unsigned lead_in_ms) {
  auto bytes = read_file(source);
  if (!bytes || bytes->size() < 48 || std::string_view(*bytes).substr(0, 4) != "RIFF") return false;
  const std::string_view src(*bytes);
  const std::uint16_t channels = read_u16_le(src, 22);
  const std::uint32_t rate = std::clamp<std::uint32_t>(read_u32_le(src, 24), 8000, 48000);
  const std::string_view data = src.substr(kWavHeaderSize);
  const std::uint64_t lead_frames = static_cast<std::uint64_t>(lead_in_ms) * rate / 1000;
  const std::uint64_t source_frames = data.size() / (2u * (channels == 0 ? 1u : channels));
  const std::uint64_t data_size = 4 * (lead_frames + source_frames);

  std::string out = wav_header(2, rate, static_cast<std::uint32_t>(data_size));
  out.reserve(kWavHeaderSize + static_cast<std::size_t>(data_size));
  out.append(static_cast<std::size_t>(4 * lead_frames), '\0');
  if (channels <= 1) {
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(read_u16_le(data, i));
      const int louder = std::clamp(sample * 5 / 4, -32768, 32767);
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(louder));
      put_u16(out, v);
      put_u16(out, v);
    }
  } else {
    out.append(data);
  }
  return write_file(target, out);
}

Result<std::string> export_speech(SpeechState& speech, const std::string& text, float rate,
                                  const std::optional<std::string>& lang, const fs::path& piper_dir) {
  // The text asked for; without one, the text last read aloud.
  const std::string given(unicode::trim(text));
  const std::string last = speech.last_spoken();
  const std::string cleaned = clean_text_for_speech(given.empty() ? last : given);
  if (unicode::trim(cleaned).empty()) return Err{kNothingToSave};
  // The last utterance's audio serves only for the text it was made of.
  const bool of_last_utterance = given.empty() || cleaned == clean_text_for_speech(last);

  auto temp = speech_temp_dir();
  if (!temp) return Err{kCannotMakeAudio};
  const fs::path downloads = paths::downloads_dir();
  const std::string t = std::to_string(seconds_now());
  const fs::path last_wav = temp.value() / kLastWavName;
  const fs::path raw = temp.value() / ("lumora_export_" + t + ".wav");
  const fs::path stereo = temp.value() / ("lumora_export_stereo_" + t + ".wav");
  const std::string m4a_name = "Lumora-Opplesning-" + t + ".m4a";
  const std::string wav_name = "Lumora-Opplesning-" + t + ".wav";

  bool have_stereo = of_last_utterance && size_of(last_wav) >= kMinReusableWav &&
                     write_stereo_wav(last_wav, stereo, kReuseLeadInMs);
  if (!have_stereo) have_stereo = synthesise(cleaned, rate, lang, piper_dir, raw, stereo);

  std::string result;
  if (have_stereo) {
    const fs::path m4a = downloads / m4a_name;
    compress(stereo, m4a);
    if (size_of(m4a) >= kMinResult) {
      result = m4a_name;
    } else {
      remove_quietly(m4a);  // a broken container is of no use to anyone
      std::error_code ec;
      fs::copy_file(stereo, downloads / wav_name, fs::copy_options::overwrite_existing, ec);
      result = wav_name;
    }
    remove_quietly(stereo);
  }
  if (result.empty() || size_of(downloads / result) < kMinResult) return Err{kCannotMakeAudio};
  return result;
}

}  // namespace lumora::tts
