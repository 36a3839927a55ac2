// The voice pack table, the installed list, and downloads from a local https host made at
// test time: checked into place, or refused without touching a model that works.


#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <fstream>

#include "../updater/local_server.h"
#include "core/paths.h"
#include "support.h"
#include "tts/commands.h"
#include "tts/model_formats.h"
#include "tts/voices.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;
using testing::speech_state;

// Checks the table, row by row, against the naming rules: the model id is locale-voice-quality and
// the download path is built from the code, locale, voice and quality. Every row except Norwegian
// is labelled with the language name and the voice name capitalised. For an id such as
// uk_UA-lada-x_low, the voice is lada, the path uk/uk_UA/lada/x_low/uk_UA-lada-x_low.onnx and the
// label Ukrainsk (Lada Neural).
TEST(VoicePackTable, RowsFollowTheNamingRules) {
  struct Row {
    const char* lang;
    const char* language;
    const char* locale;
    const char* quality;
    std::uint32_t size_mb;
  };
  const Row rows[] = {
      {"no", "Norsk", "no_NO", "medium", 61},       {"en", "Engelsk", "en_US", "medium", 61},
      {"de", "Tysk", "de_DE", "medium", 60},        {"es", "Spansk", "es_ES", "medium", 61},
      {"fr", "Fransk", "fr_FR", "medium", 61},      {"ar", "Arabisk", "ar_JO", "medium", 60},
      {"uk", "Ukrainsk", "uk_UA", "x_low", 28},     {"ru", "Russisk", "ru_RU", "medium", 61},
      {"tr", "Tyrkisk", "tr_TR", "medium", 60},     {"pl", "Polsk", "pl_PL", "medium", 61},
      {"fa", "Persisk/Dari", "fa_IR", "medium", 60}, {"vi", "Vietnamesisk", "vi_VN", "medium", 61},
      {"it", "Italiensk", "it_IT", "medium", 61},   {"pt", "Portugisisk", "pt_BR", "medium", 61},
      {"lt", "Litauisk", "lt_LT", "medium", 61},    {"th", "Thai", "th_TH", "medium", 60},
      {"ku", "Kurdisk", "ku_TR", "medium", 73},
  };
  const auto table = voice_pack_table();
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& t = table[i];
    const Row& r = rows[i];
    EXPECT_EQ(t.lang, r.lang);
    EXPECT_EQ(t.size_mb, r.size_mb) << r.lang;
    // model id: locale-voice-quality; path: code/locale/voice/quality/model.onnx
    const std::string id(t.model_name);
    const std::string prefix = std::string(r.locale) + "-";
    const std::string suffix = std::string("-") + r.quality;
    ASSERT_TRUE(id.starts_with(prefix) && id.ends_with(suffix)) << id;
    // The voice is what lies between the prefix and the suffix. For uk_UA-lada-x_low, taking the
    // 6-character prefix and the 6-character suffix from the 16 characters leaves the 4 of lada,
    // starting at 6.
    const std::string voice = id.substr(prefix.size(), id.size() - prefix.size() - suffix.size());
    EXPECT_EQ(t.download_path, std::string(r.lang) + "/" + r.locale + "/" + voice + "/" + r.quality + "/" + id + ".onnx");
    // Norwegian does not follow the label rule, so its label and exact id are checked on their
    // own.
    if (i == 0) {
      EXPECT_EQ(t.label, "Norsk (Bokmål/Nynorsk)");
      EXPECT_EQ(id, "no_NO-talesyntese-medium");
      continue;
    }
    std::string shown = voice;
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    EXPECT_EQ(t.label, std::string(r.language) + " (" + shown + " Neural)");
  }
}

TEST(GetVoicePacks, AFreshInstallHasOnlyTheBuiltInVoice) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
  // The fixture engine ships the Norwegian model, the only voice present when the data folder is
  // fresh.
  const fs::path engine = testing::make_engine(dir.path());
  auto packs = get_voice_packs(engine);
  ASSERT_TRUE(packs.ok());
  ASSERT_EQ(packs.value().size(), 17u);
  for (const auto& p : packs.value()) {
    const bool norwegian = p.lang == "no";
    EXPECT_EQ(p.installed, norwegian) << p.lang;
    // An installed voice uses the neural engine, and every other language falls back to the system
    // voice.
    EXPECT_EQ(p.engine_label, norwegian ? kEngineNeural : kEngineSystem) << p.lang;
  }
  EXPECT_EQ(packs.value()[6].model_name, "uk_UA-lada-x_low");
  EXPECT_EQ(packs.value()[6].size_mb, 28u);
  // A voice shipped in the engine folder counts as installed too.
  std::ofstream(engine / "models" / "de_model.onnx") << "x";
  EXPECT_TRUE(get_voice_packs(engine).value()[2].installed);
}

TEST(DownloadNeuralVoice, RefusesUnderTheExamBrowserAndForCodesOutsideTheTable) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
  // The exam flag is refused before the code is looked at, since xx would otherwise give the
  // unknown-code error.
  EXPECT_EQ(download_neural_voice(dir.path(), "xx", true).error(),
            "Nedlasting av stemmepakker er fysisk sperret under aktiv Safe Exam Browser-eksamen.");
  // Codes in upper case, unknown, three letters long, empty, one letter long, missing from the
  // table or shaped like a path are all refused, with the code repeated in the error.
  for (const char* code : {"EN", "xx", "eng", "", "e", "so", "../en"}) {
    EXPECT_EQ(download_neural_voice(dir.path(), code, false).error(),
              std::string("Ukjent språkkode for nevral stemmepakke: ") + code);
  }
}

// A published English voice on the local host.
class VoiceDownloadTest : public ::testing::Test {
 protected:
  // One HTTPS site serves the whole suite; start returns an empty string when it succeeds.
  static void SetUpTestSuite() {
    site_ = new lumora::test::HttpsSite();
    ASSERT_EQ(site_->start(), "");
  }
  static void TearDownTestSuite() { delete site_; }
  void SetUp() override {
    // Each test starts from an empty site that holds only the English voice folder.
    fs::remove_all(www());
    fs::create_directories(voice_dir());
    // A deque never moves its elements on emplace_back, so no ScopedEnv is copied and restored
    // early; each one restores its variable when the fixture ends.
    env.emplace_back("XDG_DATA_HOME", (dir.path() / "data").string());
    env.emplace_back("XDG_CONFIG_HOME", (dir.path() / "config").string());
    env.emplace_back("LUMORA_VOICE_DOWNLOAD_BASE_URL", site_->base() + "/voices/");
    env.emplace_back("LUMORA_UPDATE_TEST_CA_FILE", site_->ca_file().string());
    ::unsetenv("LUMORA_UPDATE_TEST_LOOPBACK");
    // The engine is built after the environment already points at this test's folder.
    engine = testing::make_engine(dir.path());
  }

  static fs::path www() { return site_->www(); }
  static fs::path voice_dir() { return www() / "voices" / "en" / "en_US" / "lessac" / "medium"; }
  // The English voice is 61 MB in the table: a model must be at least half that.
  static constexpr std::size_t kModelBytes = 31u << 20;
  // Built once and shared, since every download case that needs a valid model needs one of the
  // full size.
  static const std::string& onnx() {
    static const std::string m = testing::onnx_model(kModelBytes);
    return m;
  }
  void publish(const std::string& model, const std::string& config) {
    std::ofstream(voice_dir() / "en_US-lessac-medium.onnx", std::ios::binary) << model;
    std::ofstream(voice_dir() / "en_US-lessac-medium.onnx.json", std::ios::binary) << config;
  }
  // A download installs into the data folder as <code>_model.onnx, with its configuration beside
  // it as .onnx.json.
  fs::path installed_model() const { return dir.path() / "data" / paths::kAppId / "models" / "en_model.onnx"; }
  fs::path installed_config() const { return dir.path() / "data" / paths::kAppId / "models" / "en_model.onnx.json"; }
  // Collects any .part file left anywhere under the data folder; every test expects none.
  std::vector<fs::path> part_files() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / "data")) {
      if (e.path().extension() == ".part") out.push_back(e.path());
    }
    return out;
  }

  static lumora::test::HttpsSite* site_;
  TempDir dir;
  std::deque<ScopedEnv> env;
  fs::path engine;
};

lumora::test::HttpsSite* VoiceDownloadTest::site_ = nullptr;

TEST_F(VoiceDownloadTest, InstallsTheModelAndItsConfiguration) {
  publish(onnx(), testing::voice_config());
  auto packs = download_neural_voice(engine, "en", false);
  ASSERT_TRUE(packs.ok()) << packs.error();
  EXPECT_TRUE(packs.value()[1].installed);
  EXPECT_EQ(packs.value()[1].engine_label, kEngineNeural);
  // The model arrives at its published size and the configuration unchanged, and voice_model_path
  // now finds the downloaded file.
  EXPECT_EQ(fs::file_size(installed_model()), kModelBytes);
  EXPECT_EQ(testing::read_text(installed_config()), testing::voice_config());
  EXPECT_EQ(voice_model_path(engine, "en"), installed_model());
  EXPECT_TRUE(part_files().empty());
}

TEST_F(VoiceDownloadTest, AFailedDownloadKeepsTheVoiceThatWorks) {
  struct Case {
    const char* what;
    std::string model;
    std::string config;
    bool publish;
    std::string base;  // empty: the local host
    const char* error;
  };
  const char* config_error = "Kunne ikke hente stemmekonfigurasjon fra åpent bibliotek.";
  const char* model_error = "Nedlasting av nevral ONNX-stemme ble avbrutt.";
  const std::string good_config = testing::voice_config();
  // The right size and the model's first byte, but no model: what once replaced a working voice.
  std::string random_model = onnx();
  std::uint32_t x = 12345;
  for (std::size_t i = 1; i < random_model.size(); ++i) {
    x = x * 1103515245u + 12345u;
    // Each byte is the top byte of the current state.
    random_model[i] = static_cast<char>(x >> 24);
  }
  std::string padded_config = good_config;
  // Spaces keep the configuration valid JSON while they grow it to (1 << 20) + 1 bytes.
  padded_config.append((1u << 20) + 1 - padded_config.size(), ' ');
  // Every case with a bad or missing configuration, or a refused address, gives the configuration
  // error, even when the model is fine. Only a good configuration paired with a bad model gives
  // the model error.
  const Case cases[] = {
      {"nothing published", "", "", false, "", config_error},
      {"configuration is not JSON", onnx(), "<html>404</html>", true, "", config_error},
      {"configuration without phoneme ids", onnx(), R"({"audio":{"sample_rate":22050},"espeak":{"voice":"en"}})",
       true, "", config_error},
      {"configuration without a sample rate", onnx(), R"({"audio":{},"espeak":{"voice":"en"},"phoneme_id_map":{"a":[1]}})",
       true, "", config_error},
      {"configuration past its ceiling", onnx(), padded_config, true, "", config_error},
      {"model too small", testing::onnx_model(3 << 20), good_config, true, "", model_error},
      {"model of random bytes", random_model, good_config, true, "", model_error},
      {"model is an HTML page", "<html>" + std::string(kModelBytes, ' '), good_config, true, "", model_error},
      {"file address", onnx(), good_config, true, "file://" + www().string() + "/voices", config_error},
      {"plain http", onnx(), good_config, true, "http://127.0.0.1:9/voices", config_error},
  };
  for (const Case& c : cases) {
    // Each case publishes again from scratch and seeds a working voice, to check that the voice
    // survives the failed download.
    fs::remove_all(www() / "voices");
    fs::create_directories(voice_dir());
    if (c.publish) publish(c.model, c.config);
    fs::create_directories(installed_model().parent_path());
    std::ofstream(installed_model()) << "working voice";
    std::ofstream(installed_config()) << "{}";
    std::optional<ScopedEnv> base;
    if (!c.base.empty()) base.emplace("LUMORA_VOICE_DOWNLOAD_BASE_URL", c.base);
    auto r = download_neural_voice(engine, "en", false);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error(), c.error) << c.what;
    EXPECT_EQ(testing::read_text(installed_model()), "working voice") << c.what;
    EXPECT_EQ(testing::read_text(installed_config()), "{}") << c.what;
    // Exactly two entries remain in the models folder, the seeded model and its configuration,
    // with nothing staged beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed_model().parent_path()), fs::directory_iterator()), 2)
        << c.what << ": nothing but the working voice and its configuration";
    EXPECT_TRUE(part_files().empty()) << c.what;
  }
  // Nor is the built-in Norwegian voice ever lost.
  const std::string builtin = testing::read_text(engine / "models" / kBuiltInModelFile);
  // Norwegian is built in, so asking to download it fails and its model file keeps its bytes.
  EXPECT_FALSE(download_neural_voice(engine, "no", false).ok());
  EXPECT_EQ(testing::read_text(engine / "models" / kBuiltInModelFile), builtin);
}

TEST_F(VoiceDownloadTest, PrepareStartsOneBackgroundDownloadPerLanguage) {
  // A download started against this host stays in progress until hang_up.
  lumora::test::SilentHost host;
  ScopedEnv base("LUMORA_VOICE_DOWNLOAD_BASE_URL", host.base());
  // Norwegian codes, unknown or malformed codes and blanks start nothing, and with the exam flag
  // even English is blocked; 300 ms with no connection confirms it.
  for (const char* ignored : {"nb", "no", "nn", "so", "eng", "", "  "})
    prepare_foreign_voice(speech_state(), engine, ignored, false);
  prepare_foreign_voice(speech_state(), engine, " EN ", true);  // the exam browser blocks it
  EXPECT_FALSE(host.connection(300));

  // The code is trimmed and lower-cased, so " EN " starts the English download.
  prepare_foreign_voice(speech_state(), engine, " EN ", false);
  ASSERT_TRUE(host.connection(5000));
  EXPECT_TRUE(speech_state().voice_downloading("en"));
  // A second request while the first is still running opens no new connection.
  prepare_foreign_voice(speech_state(), engine, "en", false);
  EXPECT_FALSE(host.connection(300));

  host.hang_up();  // the download fails and leaves the set
  ASSERT_TRUE(testing::wait_until([] { return !speech_state().voice_downloading("en"); }));
  // The failed download installs no model, and the language can be requested again afterwards.
  EXPECT_FALSE(fs::exists(installed_model()));
  prepare_foreign_voice(speech_state(), engine, "en", false);
  EXPECT_TRUE(host.connection(5000));
  host.hang_up();
  ASSERT_TRUE(testing::wait_until([] { return !speech_state().voice_downloading("en"); }));
}

TEST(DownloadChecks, RecogniseTheFormats) {
  const std::string model = testing::onnx_model(4096);
  const auto onnx = [](const std::string& b, std::size_t size) { return looks_like_onnx(b, size); };
  EXPECT_TRUE(onnx(model, model.size()));
  // The second argument is the full file size, so the first 300 bytes are enough when that size
  // covers the graph.
  EXPECT_TRUE(looks_like_onnx(model.substr(0, 300), model.size())) << "the head is enough";
  std::string cut = model;
  cut.resize(model.size() / 2);
  // Half the file, with a matching size, leaves the graph length pointing past the end.
  EXPECT_FALSE(onnx(cut, cut.size())) << "the graph must fit in the file";
  EXPECT_FALSE(onnx(std::string("\x08\x07", 2), 2)) << "the old first-byte test";
  EXPECT_FALSE(onnx("<html>", 6));
  EXPECT_FALSE(onnx("", 0));
  std::string no_operator = model;
  // The last Shape in the bytes is the node's operator type, so only the operator is spoiled while
  // the node name still holds Shape.
  no_operator.replace(no_operator.rfind("Shape"), 5, "Sh pe");
  EXPECT_FALSE(onnx(no_operator, no_operator.size()));
  const std::string config = testing::voice_config();
  EXPECT_TRUE(looks_like_voice_config(config, config.size()));
  const std::string text_phonemes = R"({"audio":{"sample_rate":16000},"phoneme_type":"text","phoneme_id_map":{"a":[1]}})";
  // With text phonemes, no espeak voice is needed.
  EXPECT_TRUE(looks_like_voice_config(text_phonemes, text_phonemes.size())) << "no espeak voice needed";
  // An array, truncated JSON, an object with no audio or phonemes, and a negative sample rate are
  // all rejected.
  for (const char* bad : {"[1]", "{", R"({"a":1})", R"({"audio":{"sample_rate":-1},"phoneme_id_map":{"a":[1]}})"}) {
    EXPECT_FALSE(looks_like_voice_config(bad, std::strlen(bad))) << bad;
  }
}

}  // namespace
}  // namespace lumora::tts
