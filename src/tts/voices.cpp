/*
 * Maps language codes to voice files and downloads neural voice packs. The pack table drives
 * listing, code checks and download addresses. voice_model_path chooses per code between the
 * built-in Norwegian model, a per-user downloaded model and one shipped beside the engine.
 * download_voice_pack fetches a pack's JSON configuration into a side file, then the model, and
 * renames the configuration into place only when both succeed. prepare_voice_in_background runs
 * that on a detached thread after claiming the language in SpeechState, so only one download per
 * language runs at a time.
 */
#include "tts/voices.h"

#include <functional>
#include <system_error>
#include <thread>

#include "core/files.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/unicode.h"
#include "net/download.h"
#include "tts/model_formats.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

// Each foreign row names one voice of the public catalogue for its locale and quality. The
// catalogue has no Lithuanian, Thai or Kurdish voice as far as we know: those rows name a
// voice of our own choosing, and their downloads fail with the usual message until one is
// published under that name.
constexpr VoicePackEntry kTable[] = {
    {"no", "Norsk (Bokmål/Nynorsk)", "no_NO-talesyntese-medium", 61,
     "no/no_NO/talesyntese/medium/no_NO-talesyntese-medium.onnx"},
    {"en", "Engelsk (Lessac Neural)", "en_US-lessac-medium", 61, "en/en_US/lessac/medium/en_US-lessac-medium.onnx"},
    {"de", "Tysk (Thorsten Neural)", "de_DE-thorsten-medium", 60,
     "de/de_DE/thorsten/medium/de_DE-thorsten-medium.onnx"},
    {"es", "Spansk (Davefx Neural)", "es_ES-davefx-medium", 61, "es/es_ES/davefx/medium/es_ES-davefx-medium.onnx"},
    {"fr", "Fransk (Siwis Neural)", "fr_FR-siwis-medium", 61, "fr/fr_FR/siwis/medium/fr_FR-siwis-medium.onnx"},
    {"ar", "Arabisk (Kareem Neural)", "ar_JO-kareem-medium", 60, "ar/ar_JO/kareem/medium/ar_JO-kareem-medium.onnx"},
    {"uk", "Ukrainsk (Lada Neural)", "uk_UA-lada-x_low", 28, "uk/uk_UA/lada/x_low/uk_UA-lada-x_low.onnx"},
    {"ru", "Russisk (Irina Neural)", "ru_RU-irina-medium", 61, "ru/ru_RU/irina/medium/ru_RU-irina-medium.onnx"},
    {"tr", "Tyrkisk (Dfki Neural)", "tr_TR-dfki-medium", 60, "tr/tr_TR/dfki/medium/tr_TR-dfki-medium.onnx"},
    {"pl", "Polsk (Darkman Neural)", "pl_PL-darkman-medium", 61, "pl/pl_PL/darkman/medium/pl_PL-darkman-medium.onnx"},
    {"fa", "Persisk/Dari (Amir Neural)", "fa_IR-amir-medium", 60, "fa/fa_IR/amir/medium/fa_IR-amir-medium.onnx"},
    {"vi", "Vietnamesisk (Vais1000 Neural)", "vi_VN-vais1000-medium", 61,
     "vi/vi_VN/vais1000/medium/vi_VN-vais1000-medium.onnx"},
    {"it", "Italiensk (Paola Neural)", "it_IT-paola-medium", 61, "it/it_IT/paola/medium/it_IT-paola-medium.onnx"},
    {"pt", "Portugisisk (Faber Neural)", "pt_BR-faber-medium", 61, "pt/pt_BR/faber/medium/pt_BR-faber-medium.onnx"},
    {"lt", "Litauisk (Aiste Neural)", "lt_LT-aiste-medium", 61, "lt/lt_LT/aiste/medium/lt_LT-aiste-medium.onnx"},
    {"th", "Thai (Achara Neural)", "th_TH-achara-medium", 60, "th/th_TH/achara/medium/th_TH-achara-medium.onnx"},
    {"ku", "Kurdisk (Berfin Neural)", "ku_TR-berfin-medium", 73, "ku/ku_TR/berfin/medium/ku_TR-berfin-medium.onnx"},
};

// One row of the fallback map from a pack language code to the espeak-ng voice name.
struct SystemVoice {
  std::string_view code;
  std::string_view espeak_voice;
};

// Holds the same seventeen codes as the pack table, so system_voice_for falls back to "nb" only
// for codes outside it.
constexpr SystemVoice kSystemVoices[] = {
    {"no", "nb"}, {"en", "en-us"}, {"de", "de"}, {"es", "es"}, {"fr", "fr-fr"}, {"ar", "ar"},
    {"uk", "uk"}, {"ru", "ru"},    {"tr", "tr"}, {"pl", "pl"}, {"fa", "fa"},    {"vi", "vi"},
    {"it", "it"}, {"pt", "pt-br"}, {"lt", "lt"}, {"th", "th"}, {"ku", "ku"},
};

// Answer when seb_detected is set: download_voice_pack refuses before touching any file or the
// network.
constexpr const char* kExamBlocked =
    "Nedlasting av stemmepakker er fysisk sperret under aktiv Safe Exam Browser-eksamen.";
constexpr const char* kUnknownCode = "Ukjent språkkode for nevral stemmepakke: ";
constexpr const char* kStartFailed = "Kunne ikke starte nedlasting: ";
constexpr const char* kConfigFailed = "Kunne ikke hente stemmekonfigurasjon fra åpent bibliotek.";
constexpr const char* kModelStartFailed = "Kunne ikke laste ned ONNX-modell: ";
constexpr const char* kModelFailed = "Nedlasting av nevral ONNX-stemme ble avbrutt.";

// Time limits for the two transfers: the small configuration and the much larger model.
constexpr std::chrono::seconds kConfigTime{60};
constexpr std::chrono::seconds kModelTime{180};
// A configuration is a few kilobytes of JSON, a little more with many speakers.
constexpr std::uintmax_t kMaxConfigBytes = 1 << 20;
constexpr std::uintmax_t kMiB = 1 << 20;

// A model must be between half and one and a half times the size the table gives: far
// smaller is an error page or a cut-off transfer, far larger is no voice of that row.
net::DownloadCheck model_check(const VoicePackEntry& row) {
  // size_mb is widened before the multiply. For example, 61 gives 63,963,136 bytes, and files from
  // 31,981,568 up to 95,944,704 bytes are accepted.
  const std::uintmax_t nominal = std::uintmax_t{row.size_mb} * kMiB;
  return {nominal / 2, nominal + nominal / 2, looks_like_onnx};
}

// Linear scan with an exact, case-sensitive match, so "DE" finds nothing; nullptr means the code
// is not a pack.
const VoicePackEntry* find_row(std::string_view code) {
  for (const auto& row : kTable) {
    if (row.lang == code) return &row;
  }
  return nullptr;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const VoicePackEntry> voice_pack_table() { return kTable; }

// Trailing slashes are stripped so the join with "/" in download_voice_pack gives a single
// separator; a value made only of slashes or spaces ends up empty.
std::string voice_download_base() {
  std::string base(unicode::trim(settings::get_or(kVoiceBaseSetting, kVoiceBaseDefault)));
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

bool is_voice_pack_code(std::string_view code) { return find_row(code) != nullptr; }

// The empty code counts as Norwegian, so a request with no language uses the built-in model.
bool is_norwegian_code(std::string_view code) {
  return code.empty() || code == "no" || code == "nb" || code == "nn" || code == "nob" || code == "nno" ||
         code == "all";
}

// An error from creating the folder is dropped; the path is returned either way.
fs::path voice_models_dir() {
  fs::path dir = paths::app_data_dir() / "models";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

// A Norwegian or unknown code gets the built-in model. For "de", the per-user "de_model.onnx" wins
// when present; otherwise the same name under the engine's models folder is returned, whether it
// exists or not.
fs::path voice_model_path(const fs::path& piper_dir, std::string_view code) {
  if (is_norwegian_code(code) || !is_voice_pack_code(code) || code == "no") {
    return piper_dir / "models" / kBuiltInModelFile;
  }
  const std::string name = std::string(code) + "_model.onnx";
  fs::path downloaded = voice_models_dir() / name;
  if (file_exists(downloaded)) return downloaded;
  return piper_dir / "models" / name;
}

// A pack counts as installed when the path from voice_model_path exists. So "no" reflects the
// built-in model, and a foreign pack counts whether it was downloaded or shipped beside the
// engine.
std::vector<VoicePack> list_voice_packs(const fs::path& piper_dir) {
  std::vector<VoicePack> out;
  for (const auto& row : kTable) {
    VoicePack p;
    p.lang = row.lang;
    p.label = row.label;
    p.model_name = row.model_name;
    p.size_mb = row.size_mb;
    p.installed = file_exists(voice_model_path(piper_dir, row.lang));
    p.engine_label = p.installed ? kEngineNeural : kEngineSystem;
    out.push_back(std::move(p));
  }
  return out;
}

Result<std::vector<VoicePack>> download_voice_pack(const fs::path& piper_dir, const std::string& code,
                                                   bool seb_detected) {
  if (seb_detected) return Err{kExamBlocked};
  const VoicePackEntry* row = find_row(code);
  if (!row) return Err{kUnknownCode + code};
  // Norwegian overwrites the built-in model beside the engine, and every other pack goes to the
  // per-user folder. Only codes found in the table get this far, so the code can never carry path
  // parts.
  const fs::path target =
      code == "no" ? piper_dir / "models" / kBuiltInModelFile : voice_models_dir() / (code + "_model.onnx");
  fs::path config = target;
  // For "de_model.onnx" this gives "de_model.onnx.json", the name the configuration keeps next to
  // its model. Its address is the model address plus ".json".
  config.replace_extension("onnx.json");
  const std::string model_url = voice_download_base() + "/" + std::string(row->download_path);

  // The configuration waits beside the old one until its model has arrived too, so a voice
  // that works never ends up with another voice's configuration.
  fs::path fresh_config = config;
  fresh_config += ".new";
  std::error_code ec;
  std::string why;
  // The configuration check needs at least 2 bytes, at most 1 MiB, and a passing content test; why
  // receives the reason when the transfer cannot start.
  switch (net::download_checked(model_url + ".json", fresh_config, kConfigTime,
                                {2, kMaxConfigBytes, looks_like_voice_config}, &why)) {
    case net::DownloadOutcome::kCannotStart: return Err{kStartFailed + why};
    case net::DownloadOutcome::kFailed: return Err{kConfigFailed};
    case net::DownloadOutcome::kDone: break;
  }
  const net::DownloadOutcome model = net::download_checked(model_url, target, kModelTime, model_check(*row), &why);
  // A failed model removes only the side configuration, so the previous configuration stays
  // untouched.
  if (model != net::DownloadOutcome::kDone) {
    fs::remove(fresh_config, ec);
    return Err{model == net::DownloadOutcome::kCannotStart ? kModelStartFailed + why : std::string(kModelFailed)};
  }
  // This is reached only after both transfers succeeded, so the model and its configuration change
  // together; the answer is a fresh scan of all packs.
  fs::rename(fresh_config, config, ec);
  return list_voice_packs(piper_dir);
}

void prepare_voice_in_background(SpeechState& speech, const fs::path& piper_dir, std::string_view raw_code,
                                 bool seb_detected) {
  // The code is normalised here, unlike in download_voice_pack. Only a two-letter, non-Norwegian
  // table code whose model is missing gets fetched, so "nob" or "de_DE" return early.
  const std::string code = unicode::to_lower(unicode::trim(raw_code));
  if (seb_detected || code.size() != 2 || code == "no" || code == "nb" || code == "nn") return;
  if (!is_voice_pack_code(code)) return;
  if (file_exists(voice_model_path(piper_dir, code))) return;
  // The claim comes before the thread, so a second call for the same code returns here while the
  // first download runs.
  if (!speech.begin_voice_download(code)) return;
  try {
    // std::ref passes the state itself, while piper_dir and code are copied into the thread, so
    // the caller's values may go away.
    std::thread(run_voice_download, std::ref(speech), piper_dir, code).detach();
  } catch (const std::system_error&) {
    // Thread creation failed, so the claim is released; otherwise the language would stay marked
    // as downloading and later calls would never start it.
    speech.end_voice_download(code);
  }
}

void run_voice_download(SpeechState& speech, const fs::path& piper_dir, const std::string& code) {
  // Any exception is swallowed so that end_voice_download below always runs; the result, error or
  // list, is discarded.
  try {
    (void)download_voice_pack(piper_dir, code, false);
  } catch (...) {
    // A background download only ever leaves the voice missing.
  }
  speech.end_voice_download(code);
}

// Linear scan of kSystemVoices. For example, "pt" gives "pt-br", and any code outside the map
// gives "nb".
std::string_view system_voice_for(std::string_view code) {
  for (const auto& l : kSystemVoices) {
    if (l.code == code) return l.espeak_voice;
  }
  return "nb";
}

}  // namespace lumora::tts
