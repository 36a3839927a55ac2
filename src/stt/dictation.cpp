/*
 * Turns speech into pasted text over two calls that share one DictationState. begin_dictation
 * makes sure the recogniser model is present or that its single background download is running,
 * deletes any earlier recording, clears the stored file identity and starts the installed
 * recorder. finish_dictation stops the recorder and notes the identity of the finished file. It
 * waits a bounded time for a running download and transcribes only a file whose identity still
 * matches and that holds a loud sample. The whisper-cli output passes through the line filter,
 * spoken-punctuation rewriting and spacing cleanup before it is pasted.
 */
#include "stt/dictation.h"

#include <sys/stat.h>

#include <functional>
#include <thread>

#include "core/files.h"
#include "core/paths.h"
#include "core/process.h"
#include "core/settings.h"
#include "core/unicode.h"
#include "core/wav.h"
#include "net/download.h"
#include "stt/commands.h"
#include "stt/model_format.h"
#include "stt/paste.h"
#include "stt/recorder.h"

namespace lumora::stt {

namespace fs = std::filesystem;

namespace {

// Time limit passed to the checked model download, together with the size bounds and format check
// below.
constexpr std::chrono::seconds kModelDownloadTime{120};
// The base model in q5_0 form is about 60 MB; anything under a MiB is an error page.
constexpr std::size_t kMinModelBytes = 1 << 20;
// The setting may name a larger model than the base one, but not one that fills the disk.
constexpr std::uintmax_t kMaxModelBytes = std::uintmax_t{256} << 20;
// One byte more than 512: shorter files are refused before any sample is read.
constexpr std::size_t kMinRecordingBytes = 513;
// A sample is sound when its magnitude reaches this: 250 or -250 is still silence, 251 or -251 is
// sound.
constexpr int kLoudSample = 251;

// Stores device, inode, size and modification time to the nanosecond. lstat does not follow a
// symbolic link, so a link, directory or missing file is stored with `any` false.
void note_written(DictationState& state, const fs::path& p) {
  struct stat st {};
  WrittenRecording w;
  w.any = ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (w.any) {
    w.dev = st.st_dev;
    w.ino = st.st_ino;
    w.size = st.st_size;
    w.mtime = st.st_mtim;
  }
  state.set_written(w);
}

// True only when `p` is still the regular file noted last: a replacement, rewrite, resize or touch
// since then changes a compared field, and the recording is refused.
bool is_our_recording(DictationState& state, const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const WrittenRecording w = state.written();
  return w.any && w.dev == st.st_dev && w.ino == st.st_ino && w.size == st.st_size &&
         w.mtime.tv_sec == st.st_mtim.tv_sec && w.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Called at each start and after each stop, so a file left from an earlier dictation does not
// match.
void forget_written(DictationState& state) { state.set_written({}); }

struct SpokenMark {
  std::string_view spoken;
  std::string_view written;
};

// A spoken word with the recogniser's own trailing period or comma comes before its bare form, so
// " punktum." becomes "." rather than "..". Every entry starts with a space, which is why
// transcript_text pads the text.
constexpr SpokenMark kMarks[] = {
    {" spørsmålstegn.", "?"}, {" spørsmålstegn", "?"}, {" utropstegn.", "!"}, {" utropstegn", "!"},
    {" punktum.", "."},       {" punktum", "."},       {" komma.", ","},      {" komma,", ","},
    {" komma", ","},          {" kolon.", ":"},        {" kolon", ":"},       {" semikolon.", ";"},
    {" semikolon", ";"},      {" ny linje.", "\n"},    {" ny linje", "\n"},   {" nytt avsnitt.", "\n\n"},
    {" nytt avsnitt", "\n\n"},
};

struct LangCode {
  std::string_view from;
  std::string_view to;
};

// Maps two- and three-letter codes to the two-letter code whisper-cli is given; "deu" and "ger"
// both give "de".
constexpr LangCode kLanguages[] = {
    {"en", "en"},  {"de", "de"},  {"es", "es"},  {"fr", "fr"},  {"pl", "pl"},  {"uk", "uk"},  {"ar", "ar"},
    {"ru", "ru"},  {"tr", "tr"},  {"vi", "vi"},  {"th", "th"},  {"it", "it"},  {"pt", "pt"},  {"fa", "fa"},
    {"so", "so"},  {"lt", "lt"},  {"eng", "en"}, {"ger", "de"}, {"deu", "de"}, {"spa", "es"}, {"fra", "fr"},
    {"fre", "fr"}, {"pol", "pl"}, {"ukr", "uk"}, {"ara", "ar"}, {"rus", "ru"}, {"tur", "tr"}, {"vie", "vi"},
    {"tha", "th"}, {"ita", "it"}, {"por", "pt"}, {"fas", "fa"}, {"per", "fa"}, {"som", "so"}, {"lit", "lt"},
};

// Decides whether a mark needs the whole-word check: " punktum" ends in a letter and does, "
// punktum." does not.
bool ends_in_letter(std::string_view s) {
  const std::u32string cps = unicode::decode(s);
  return !cps.empty() && unicode::is_alphanumeric(cps.back());
}

// True when the text at `at` begins with a letter or digit, so a match before it was only
// the start of a longer word.
bool word_goes_on(const std::string& s, std::size_t at) {
  if (at >= s.size()) return false;
  const std::u32string next = unicode::decode(std::string_view(s).substr(at, 4));
  return !next.empty() && unicode::is_alphanumeric(next.front());
}

}  // namespace

fs::path model_path(const fs::path& app_data_dir) { return app_data_dir / "stt" / kModelFile; }

fs::path recording_path() {
  auto dir = paths::private_temp_dir();
  if (!dir) return {};
  return dir.value() / kRecordingFile;
}

std::string whisper_language(const std::optional<std::string>& lang) {
  // A missing or unknown language falls back to "no"; " ENG " trims and lowers to "eng" and maps
  // to "en".
  const std::string code = unicode::to_lower(unicode::trim(lang.value_or("no")));
  for (const auto& l : kLanguages) {
    if (l.from == code) return std::string(l.to);
  }
  return "no";
}

std::optional<std::string> next_transcript_line(const std::function<std::optional<std::string>()>& lines) {
  while (auto raw = lines()) {
    const std::string_view line = unicode::trim(*raw);
    if (line.empty()) continue;
    // Drops the recogniser's own log lines and its markers for silence and music, so only spoken
    // text is kept.
    if (line.starts_with("read_audio_data:") || line.starts_with("whisper_") || line.starts_with("system_info:")) {
      continue;
    }
    if (line.find("[BLANK_AUDIO]") != std::string_view::npos || line.find("(musikk)") != std::string_view::npos ||
        line.find("[Musikk]") != std::string_view::npos) {
      continue;
    }
    return std::string(line);
  }
  return std::nullopt;
}

std::string apply_spoken_punctuation(std::string text) {
  for (const auto& mark : kMarks) {
    const bool whole_word = ends_in_letter(mark.spoken);
    std::string out;
    std::size_t from = 0;
    // Each mark rewrites the whole text before the next mark runs. A skipped match searches again
    // from the next byte; a replaced one resumes after its span in the source text, so a
    // replacement is never scanned again.
    for (std::size_t at = text.find(mark.spoken); at != std::string::npos;) {
      const std::size_t end = at + mark.spoken.size();
      if (whole_word && word_goes_on(text, end)) {
        at = text.find(mark.spoken, at + 1);
        continue;
      }
      out.append(text, from, at - from);
      out.append(mark.written);
      from = end;
      at = text.find(mark.spoken, from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  // A new line starts at its first word.
  for (std::size_t at = text.find("\n "); at != std::string::npos; at = text.find("\n ", at)) text.erase(at + 1, 1);
  return text;
}

std::string transcript_text(std::string_view stdout_bytes) {
  const std::string decoded = unicode::encode(unicode::decode(stdout_bytes));
  std::size_t pos = 0;
  // Yields one decoded line per call; once `pos` passes the end, the source is used up. A trailing
  // newline yields one extra empty line, which next_transcript_line skips.
  auto source = [&]() -> std::optional<std::string> {
    if (pos > decoded.size()) return std::nullopt;
    std::size_t nl = decoded.find('\n', pos);
    if (nl == std::string::npos) nl = decoded.size();
    std::string line = decoded.substr(pos, nl - pos);
    pos = nl + 1;
    return line;
  };
  std::string joined;
  while (auto line = next_transcript_line(source)) {
    if (!joined.empty()) joined += ' ';
    joined += *line;
  }
  // The padding gives a mark at the very start its leading space: "komma hei" becomes " komma hei
  // ", then ", hei".
  std::string text = " " + std::string(unicode::trim(joined)) + " ";
  text = std::string(unicode::trim(apply_spoken_punctuation(std::move(text))));
  // Removes a space before punctuation; "Hei komma hvordan går det spørsmålstegn" ends as "Hei,
  // hvordan går det?".
  for (const char* mark : {".", ",", "?", "!"}) text = unicode::replace_all(text, std::string(" ") + mark, mark);
  return text;
}

bool recording_has_sound(std::string_view wav) {
  if (wav.size() < kMinRecordingBytes) return false;
  // Reads signed 16-bit little-endian samples after the header; an odd trailing byte is ignored.
  for (std::size_t i = kWavHeaderSize; i + 1 < wav.size(); i += 2) {
    const int sample = static_cast<std::int16_t>(read_u16_le(wav, i));
    if (sample >= kLoudSample || sample <= -kLoudSample) return true;
  }
  return false;
}

// Copies in the speech engine folder come first, then the one in the data folder, then the system
// paths from `options`.
std::vector<fs::path> whisper_candidates(const fs::path& piper_dir, const fs::path& app_data_dir,
                                         const DictationOptions& options) {
  std::vector<fs::path> out = {piper_dir / "whisper-cli", piper_dir / "piper" / "whisper-cli",
                               app_data_dir / "stt" / "whisper-cli"};
  out.insert(out.end(), options.system_whisper_paths.begin(), options.system_whisper_paths.end());
  return out;
}

bool ensure_dictation_model(DictationState& state, const fs::path& model, bool seb_detected) {
  // With the model present, or with seb_detected, no download starts; the answer is only whether
  // one is already running.
  if (file_exists(model)) return state.model_downloading();
  if (seb_detected) return state.model_downloading();
  // A download is already running: reported as installing, without a second thread.
  if (!state.begin_model_download()) return true;
  try {
    // The detached thread holds `state` by reference, hence the header's rule that it outlive the
    // download. If the thread cannot be created, the flag is cleared so a later call can try
    // again.
    std::thread(download_dictation_model, std::ref(state), model).detach();
  } catch (const std::system_error&) {
    state.end_model_download();
    return false;
  }
  return true;
}

void download_dictation_model(DictationState& state, const fs::path& model) {
  try {
    const std::string url(unicode::trim(settings::get_or(kModelUrlSetting, kModelUrlDefault)));
    (void)net::download_checked(url, model, kModelDownloadTime, {kMinModelBytes, kMaxModelBytes, looks_like_ggml});
  } catch (...) {
    // The model stays missing; the next start tries again.
  }
  // Runs after success and failure alike, so the flag drops and finish_dictation stops waiting.
  state.end_model_download();
}

// Starts the download before the first dictation; its answer and a failure to make the folder are
// ignored.
void prepare_model(DictationState& state, const fs::path& app_data_dir, bool seb_detected) {
  std::error_code ec;
  fs::create_directories(app_data_dir / "stt", ec);
  (void)ensure_dictation_model(state, model_path(app_data_dir), seb_detected);
}

DictationStartResult begin_dictation(DictationState& state, const fs::path& app_data_dir, bool seb_detected) {
  std::error_code ec;
  fs::create_directories(app_data_dir / "stt", ec);
  const fs::path model = model_path(app_data_dir);
  DictationStartResult r;
  r.model_ready = file_exists(model);
  // True when a download is under way after this call, whether it started now or earlier.
  r.installing_first_time = ensure_dictation_model(state, model, seb_detected);
  if (!r.model_ready && !r.installing_first_time) {
    // Nothing could turn the speech into text: no recording, and the reason said plainly.
    r.recording = false;
    r.message = kModelUnavailableMessage;
    return r;
  }
  const fs::path wav = recording_path();
  if (!wav.empty()) remove_quietly(wav);
  // With the identity cleared before recording, a stop can only accept a file the recorder
  // finishes afterwards.
  forget_written(state);
  state.set_recording(true);
  // Only an installed recorder that fails to open a device gives the no-microphone answer. Without
  // a recorder or a path, recording is reported and the stop answers with the no-sound message.
  if (auto rec = installed_recorder(); rec && !wav.empty() && !rec->start(wav)) {
    state.set_recording(false);
    r.recording = false;
    r.message = kNoMicrophoneMessage;
    return r;
  }
  r.recording = true;
  r.message = r.installing_first_time ? kInstallingMessage : kListeningMessage;
  return r;
}

Result<std::string> finish_dictation(DictationState& state, const fs::path& app_data_dir, const fs::path& piper_dir,
                                     const std::optional<std::string>& lang, const DictationOptions& options) {
  state.set_recording(false);
  const auto cleared = std::chrono::steady_clock::now();
  const fs::path wav = recording_path();
  if (auto rec = installed_recorder(); rec && rec->finish() && !wav.empty()) note_written(state, wav);
  // Waits until 160 ms after the flag dropped, however long the recorder's finish took.
  std::this_thread::sleep_until(cleared + kStopSettle);

  std::error_code ec;
  fs::create_directories(app_data_dir / "stt", ec);
  const fs::path model = model_path(app_data_dir);
  // With the default options this waits at most 40 × 500 ms = 20 s. It stops early once the model
  // appears or the download ends.
  for (int i = 0; i < options.model_wait_tries && !file_exists(model) && state.model_downloading(); ++i) {
    std::this_thread::sleep_for(options.model_wait_step);
  }
  if (!file_exists(model)) {
    // A missing model is no fault of the microphone.
    if (!wav.empty()) remove_quietly(wav);
    forget_written(state);
    return Err{kModelMissingMessage};
  }
  // The identity check runs first, so a file that is not the recorder's is never read.
  const bool usable = !wav.empty() && is_our_recording(state, wav) && [&] {
    auto bytes = read_file(wav);
    return bytes && recording_has_sound(*bytes);
  }();
  if (!usable) {
    if (!wav.empty()) remove_quietly(wav);
    return Err{kNoSoundMessage};
  }

  std::string text;
  {
    const std::string code = whisper_language(lang);
    // A missing program, a failing run or an empty transcript moves on to the next candidate.
    for (const auto& program : whisper_candidates(piper_dir, app_data_dir, options)) {
      if (!file_exists(program)) continue;
      ProcessSpec desc;
      desc.argv = {program.string(), "-m", model.string(), "-l", code, "-nt", "-np", "-f", wav.string()};
      desc.capture_stdout = true;
      auto run = system_process_runner().run(desc);
      if (!run || !run.value().success()) continue;
      text = transcript_text(run.value().out);
      if (!text.empty()) break;
    }
  }
  remove_quietly(wav);
  forget_written(state);
  if (text.empty()) return Err{kNothingHeardMessage};
  // The trailing space separates this text from the next dictation pasted after it; the caller
  // gets the text without it.
  paste_dictation(text + " ");
  return text;
}

}  // namespace lumora::stt
