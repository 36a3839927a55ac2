// Dictation from start to text with a stand-in microphone and the stand-in recogniser, the
// model's one download from a local https host, and the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>

#include "../tts/support.h"
#include "../updater/local_server.h"
#include "core/paths.h"
#include "stt/commands.h"
#include "stt/dictation.h"
#include "stt/paste.h"
#include "stt/recorder.h"

namespace lumora::stt {
namespace {

namespace fs = std::filesystem;
using tts::testing::ScopedEnv;
using tts::testing::TempDir;

// Writes a prepared recording when the take ends.
class FakeRecorder : public Recorder {
 public:
  // Notes whether the dictation state already reports recording at the moment the recorder is
  // opened, so a test can check that the flag is set first. With no_device set it refuses, and
  // running stays false, so a later finish also fails.
  bool start(const fs::path& wav) override {
    std::lock_guard<std::mutex> l(mutex);
    target = wav;
    started_with_flag = state != nullptr && state->recording();
    running = !no_device;
    return !no_device;
  }
  // Writes the prepared take only once per successful start. A finish without a start, or a second
  // finish, returns false and leaves the file untouched. The "file replaced after the take" case
  // relies on this: after the test's own finish, stop_dictation's finish fails.
  bool finish() override {
    std::lock_guard<std::mutex> l(mutex);
    if (!running) return false;
    running = false;
    std::ofstream(target, std::ios::binary) << take;
    return true;
  }
  // Serialises start and finish against each other and guards the fields below.
  std::mutex mutex;
  fs::path target;
  std::string take;
  bool running = false;
  bool started_with_flag = false;
  bool no_device = false;  // no capture device could be opened
  DictationState* state = nullptr;
};

// Builds 44 header bytes plus 2 × samples zero bytes. Only "RIFF" at offset 0 and "data" at offset
// 36 are filled in. Sample 100 is set to 0x03E8 (1000), low byte first. With the default 8000
// samples the take is 16044 bytes, which passes the sound check of more than 512 bytes and one
// sample of at least 251.
std::string take_with_sound(std::size_t samples = 8000) {
  std::string b(44 + 2 * samples, '\0');
  std::memcpy(b.data(), "RIFF", 4);
  std::memcpy(b.data() + 36, "data", 4);
  b[44 + 2 * 100] = static_cast<char>(0xE8);  // 1000
  b[44 + 2 * 100 + 1] = 0x03;
  return b;
}

// Each test gets its own runtime, data and config folders under a temporary root, and a recogniser
// copied into an engine folder. The recorder and paster are installed globally for the test and
// removed again in TearDown.
class DictationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path();
    fs::create_directories(root / "run");
    // The runtime folder gets owner-only permissions before XDG_RUNTIME_DIR points at it.
    // recording_path lies in paths::private_temp_dir beneath it.
    fs::permissions(root / "run", fs::perms::owner_all);
    env.emplace_back("XDG_RUNTIME_DIR", (root / "run").string());
    env.emplace_back("XDG_DATA_HOME", (root / "data").string());
    env.emplace_back("XDG_CONFIG_HOME", (root / "config").string());
    // The copied recogniser is steered by these variables. The tests read its arguments back from
    // whisper.log and the recording it got from whisper.log.wav, and it prints what say() wrote to
    // transcript.txt.
    env.emplace_back("FAKE_WHISPER_LOG", (root / "whisper.log").string());
    env.emplace_back("FAKE_WHISPER_OUTPUT", (root / "transcript.txt").string());
    data = root / "data" / paths::kAppId;
    engine = root / "engine";
    fs::create_directories(engine);
    // snapshot() hands this folder over as piper_dir, which is where stop_dictation looks for this
    // recogniser.
    fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "whisper-cli", engine / "whisper-cli");
    recorder = std::make_shared<FakeRecorder>();
    recorder->take = take_with_sound();
    // Lets start() see whether the flag is already set.
    recorder->state = &dictation;
    set_recorder(recorder);
    // The paster may be called from a thread other than the test's, hence the lock around the
    // collected texts.
    set_dictation_paster([this](const std::string& t) {
      std::lock_guard<std::mutex> l(paste_mutex);
      pasted.push_back(t);
    });
    // Empty, so no recogniser installed on the machine is tried; only the engine and data-folder
    // copies are.
    options.system_whisper_paths = {};
  }
  // The global recorder and paster point at this fixture's objects, so they are cleared before the
  // fixture goes away.
  void TearDown() override {
    set_recorder(nullptr);
    set_dictation_paster(nullptr);
    // No download of this test may outlive its folder.
    tts::testing::wait_until([this] { return !dictation.model_downloading(); }, std::chrono::seconds(30));
  }
  // The file starts with the "lmgg" magic that looks_like_ggml accepts, so the model counts as
  // present and no download begins.
  void have_model() {
    fs::create_directories(data / "stt");
    std::ofstream(model_path(data)) << "lmgg model";
  }
  // Sets what the recogniser prints on its next run.
  void say(const std::string& transcript) { std::ofstream(root / "transcript.txt") << transcript; }
  AppState snapshot() const {
    AppState s;
    s.app_data_dir = data;
    s.piper_dir = engine;
    return s;
  }

  TempDir dir;
  fs::path root, data, engine;
  std::deque<ScopedEnv> env;
  DictationState dictation;
  DictationOptions options;
  std::shared_ptr<FakeRecorder> recorder;
  std::mutex paste_mutex;
  std::vector<std::string> pasted;
};

TEST_F(DictationTest, TurnsTheRecordingIntoPastedText) {
  have_model();
  say("hei komma hvordan går det spørsmålstegn\n");
  const DictationStartResult started = begin_dictation(dictation, data, false);
  EXPECT_TRUE(started.recording);
  EXPECT_TRUE(started.model_ready);
  EXPECT_FALSE(started.installing_first_time);
  EXPECT_EQ(started.message, kListeningMessage);
  EXPECT_TRUE(recorder->started_with_flag);
  EXPECT_EQ(recorder->target, recording_path());
  EXPECT_EQ(recording_path().parent_path(), paths::private_temp_dir().value());

  // " ENG" is trimmed and mapped to "en", which shows up after -l in the logged arguments. The
  // returned text has no trailing space; the pasted text gets one.
  auto text = stop_dictation(dictation, std::string(" ENG"), snapshot(), options);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "hei, hvordan går det?");
  EXPECT_FALSE(dictation.recording());
  EXPECT_EQ(pasted, std::vector<std::string>{"hei, hvordan går det? "});
  EXPECT_EQ(tts::testing::read_text(root / "whisper.log"),
            "arg=-m\narg=" + model_path(data).string() + "\narg=-l\narg=en\narg=-nt\narg=-np\narg=-f\narg=" +
                recording_path().string() + "\n");
  EXPECT_EQ(tts::testing::read_text(root / "whisper.log.wav"), recorder->take);
  EXPECT_FALSE(fs::exists(recording_path()));
}

// The model is ready but the device cannot open. The start reports the missing microphone, and the
// recording flag is cleared again.
TEST_F(DictationTest, WithoutAMicrophoneNothingSaysItListens) {
  have_model();
  recorder->no_device = true;
  const DictationStartResult started = begin_dictation(dictation, data, false);
  EXPECT_FALSE(started.recording);
  EXPECT_TRUE(started.model_ready);
  EXPECT_EQ(started.message, kNoMicrophoneMessage);
  EXPECT_FALSE(dictation.recording());  // the update supervisor may go on
}

// Each case makes the recording unusable in its own way. Every one must end in kNoSoundMessage
// with the file removed and nothing pasted. "header only" is exactly 512 bytes, one short of the
// size the sound check accepts. In "planted file", clearing the recorder after the start means a
// file the test wrote itself is not taken as this process's recording.
TEST_F(DictationTest, OnlyThisProcesssOwnLoudRecordingIsTranscribed) {
  have_model();
  say("noe\n");
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"silent take", [&] { recorder->take = std::string(8000, '\0'); }},
      {"no microphone", [&] { set_recorder(nullptr); }},
      {"header only", [&] { recorder->take = take_with_sound().substr(0, 512); }},
      {"planted file", [&] {
         set_recorder(nullptr);
         std::ofstream(recording_path(), std::ios::binary) << take_with_sound();
       }},
      {"file replaced after the take", [&] {
         recorder->take = take_with_sound();
         set_dictation_paster(nullptr);
       }},
  };
  // The recorder is reset on every pass, because earlier cases replaced its take or uninstalled
  // it.
  for (const Case& c : cases) {
    recorder->take = take_with_sound();
    recorder->state = &dictation;
    set_recorder(recorder);
    (void)begin_dictation(dictation, data, false);
    c.arrange();
    // The test finishes the take itself and then overwrites the file with a different, loud one.
    // stop_dictation's own finish then fails, and the substituted file must not be transcribed.
    if (std::string(c.what) == "file replaced after the take") {
      ASSERT_TRUE(recorder->finish());
      std::ofstream(recording_path(), std::ios::binary) << take_with_sound(9000);
    }
    auto r = stop_dictation(dictation, std::nullopt, snapshot(), options);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error(), kNoSoundMessage) << c.what;
    EXPECT_FALSE(fs::exists(recording_path())) << c.what;
  }
  EXPECT_TRUE(pasted.empty());
}

// Recognisers are tried in turn: the engine folder's, then the data folder's, then the system
// paths. Here the engine copy fails with exit 1 and the data-folder copy prints text.
TEST_F(DictationTest, TriesTheRecognisersInOrderUntilOneHearsSomething) {
  have_model();
  say("[BLANK_AUDIO]\n");
  tts::testing::write_script(engine / "whisper-cli", "exit 1\n");
  // The data folder's recogniser hears what the others did not.
  tts::testing::write_script(data / "stt" / "whisper-cli", "echo 'fra datamappen'\n");
  (void)begin_dictation(dictation, data, false);
  auto r = stop_dictation(dictation, std::nullopt, snapshot(), options);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "fra datamappen");

  // With only the failing engine copy left, nothing is heard.
  fs::remove(data / "stt" / "whisper-cli");
  (void)begin_dictation(dictation, data, false);
  EXPECT_EQ(stop_dictation(dictation, std::nullopt, snapshot(), options).error(), kNothingHeardMessage);
  // The system places come last.
  const fs::path system_copy = root / "usr-bin-whisper-cli";
  tts::testing::write_script(system_copy, "echo 'fra systemet'\n");
  // A missing system path is passed over and the next one is used.
  options.system_whisper_paths = {root / "missing", system_copy};
  (void)begin_dictation(dictation, data, false);
  EXPECT_EQ(stop_dictation(dictation, std::nullopt, snapshot(), options).value(), "fra systemet");
}

// With the exam-browser flag no download starts, even though a model URL is set. The short wait
// options keep the test quick. Nothing is recorded, and no recording file is left.
TEST_F(DictationTest, UnderTheExamBrowserNoModelIsFetchedAndThePupilIsToldWhy) {
  ScopedEnv url("LUMORA_DICTATION_MODEL_URL", "https://127.0.0.1:9/model.bin");
  options.model_wait_tries = 2;
  options.model_wait_step = std::chrono::milliseconds(10);
  const DictationStartResult started = begin_dictation(dictation, data, true);
  EXPECT_FALSE(started.recording);
  EXPECT_FALSE(started.model_ready);
  EXPECT_FALSE(started.installing_first_time);
  EXPECT_EQ(started.message, kModelUnavailableMessage);
  EXPECT_FALSE(dictation.recording());
  EXPECT_FALSE(dictation.model_downloading());
  EXPECT_FALSE(fs::exists(recording_path()));
}

TEST_F(DictationTest, AModelThatCouldNotBeFetchedIsNamedNotTheMicrophone) {
  // A closed port: the download fails at once, the recording is silent.
  ScopedEnv url("LUMORA_DICTATION_MODEL_URL", "https://127.0.0.1:9/model.bin");
  // Recording goes ahead while the model is being installed; this shortens the steps in which stop
  // waits for it.
  options.model_wait_step = std::chrono::milliseconds(25);
  recorder->take = std::string(8000, '\0');
  const DictationStartResult started = begin_dictation(dictation, data, false);
  EXPECT_TRUE(started.recording);
  EXPECT_EQ(started.message, kInstallingMessage);
  say("hei\n");
  // The missing model is reported ahead of the silent recording.
  EXPECT_EQ(stop_dictation(dictation, std::nullopt, snapshot(), options).error(), kModelMissingMessage);
  EXPECT_FALSE(dictation.recording());
  EXPECT_FALSE(fs::exists(recording_path()));
}

// One HTTPS site serves the whole suite. Each test trusts its CA file, points the model URL at it
// and creates the folders of the served path.
class ModelDownloadTest : public DictationTest {
 protected:
  static void SetUpTestSuite() {
    site_ = new lumora::test::HttpsSite();
    ASSERT_EQ(site_->start(), "");
  }
  static void TearDownTestSuite() { delete site_; }
  void SetUp() override {
    DictationTest::SetUp();
    env.emplace_back("LUMORA_UPDATE_TEST_CA_FILE", site_->ca_file().string());
    env.emplace_back("LUMORA_DICTATION_MODEL_URL", site_->base() + "/nb-whisper-base/resolve/main/ggml-model-q5_0.bin");
    fs::create_directories(site_->www() / "nb-whisper-base" / "resolve" / "main");
  }
  void publish(const std::string& bytes) {
    std::ofstream(site_->www() / "nb-whisper-base" / "resolve" / "main" / "ggml-model-q5_0.bin",
                  std::ios::binary)
        << bytes;
  }
  // The error_code form yields an empty list, rather than throwing, when data/stt does not exist.
  std::vector<fs::path> stt_files() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "stt", ec)) out.push_back(e.path().filename());
    return out;
  }
  static lumora::test::HttpsSite* site_;
};

lumora::test::HttpsSite* ModelDownloadTest::site_ = nullptr;

// Serves 4 + (2 << 20) = 2,097,156 bytes. After the stop, the installed model has exactly that
// size and is the only file in stt, so no partial download is left behind.
TEST_F(ModelDownloadTest, TheFirstStartFetchesTheModelAndTheStopWaitsForIt) {
  publish("lmgg" + std::string(2 << 20, 'q'));
  const DictationStartResult started = begin_dictation(dictation, data, false);
  EXPECT_FALSE(started.model_ready);
  EXPECT_TRUE(started.installing_first_time);
  EXPECT_EQ(started.message, kInstallingMessage);
  say("det virker punktum\n");
  auto r = stop_dictation(dictation, std::nullopt, snapshot(), options);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "det virker.");
  EXPECT_EQ(fs::file_size(model_path(data)), 4u + (2u << 20));
  EXPECT_EQ(stt_files(), std::vector<fs::path>{kModelFile});
}

// One body has the wrong magic at 2 MiB and more; the other has the right magic but only 9 bytes.
// Neither may leave any file in stt.
TEST_F(ModelDownloadTest, AWrongFileIsNeverInstalled) {
  for (const std::string& bytes : {std::string("<html>") + std::string(2 << 20, ' '), std::string("lmgg tiny")}) {
    publish(bytes);
    prepare_dictation_model(dictation, data, false);
    ASSERT_TRUE(tts::testing::wait_until([this] { return !dictation.model_downloading(); }));
    EXPECT_TRUE(stt_files().empty()) << bytes.substr(0, 9);
  }
}

// The host accepts connections but never answers. Both starts report a first install, yet the host
// sees one connection within 5 s and no second one within 300 ms. After the host hangs up the
// download ends with nothing installed.
TEST_F(ModelDownloadTest, TwoQuickStartsShareOneDownload) {
  lumora::test::SilentHost host;
  ScopedEnv url("LUMORA_DICTATION_MODEL_URL", host.base() + "/model.bin");
  EXPECT_TRUE(begin_dictation(dictation, data, false).installing_first_time);
  EXPECT_TRUE(begin_dictation(dictation, data, false).installing_first_time);
  EXPECT_TRUE(host.connection(5000));
  EXPECT_FALSE(host.connection(300));
  host.hang_up();
  ASSERT_TRUE(tts::testing::wait_until([this] { return !dictation.model_downloading(); }));
  EXPECT_TRUE(stt_files().empty());
  // No stop follows the two starts, so the recording flag is cleared here.
  dictation.set_recording(false);
}

}  // namespace
}  // namespace lumora::stt
