// Speaking: the engine's command line with the fake engine, the espeak-ng fallback with real
// audio, the selection command and the text that is remembered.

#include "tts/speaking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/files.h"
#include "core/process.h"
#include "core/wav.h"
#include "platform/fake/fake_host.h"
#include "support.h"
#include "tts/commands.h"
#include "tts/speech_state.h"
#include "tts/piper_phonetics.h"
#include "tts/playback.h"
#include "tts/selection.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Splits text at each newline into lines without the newline. A last line with no trailing newline
// is still kept, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Each test gets a fresh sandbox, a recording device installed as the wave device, and a fixture
// engine folder that writes to the log path when FAKE_PIPER_LOG points at it.
class Speaking : public ::testing::Test {
 protected:
  void SetUp() override {
    device = std::make_shared<RecordingDevice>();
    // With zero plays the device reports stopped at its first status query, so every playback ends
    // at once and no test waits for audio.
    device->plays_for = 0;
    set_wave_device(device);
    engine = make_engine(sandbox.root());
    log = sandbox.root() / "piper.log";
  }

  // The log exists only once the engine process has actually run with FAKE_PIPER_LOG set.
  bool piper_ran() { return fs::exists(log); }
  void wait_idle() { ASSERT_TRUE(wait_until([] { return !speech_state().read().active; })); }

  // Declared first, so its environment and state reset are in place before SetUp runs, and it is
  // destroyed last, after the other members.
  Sandbox sandbox;
  std::shared_ptr<RecordingDevice> device;
  fs::path engine;
  fs::path log;
};

TEST_F(Speaking, NothingToSayStartsNothing) {
  ScopedEnv l("FAKE_PIPER_LOG", log.string());
  // Empty text, whitespace only and a bare link all count as nothing to say.
  for (const char* text : {"", "  \n\t\n", "https://example.no/side"}) {
    // Pausing first shows that a speak call with nothing to say still clears the paused flag; the
    // unchanged generation shows that no utterance began.
    ASSERT_TRUE(speech_state().toggle_paused());
    const std::uint64_t before = speech_state().read().generation;
    ASSERT_TRUE(speak_aloud(speech_state(), text, 1.0f, std::nullopt, engine).ok());
    EXPECT_EQ(speech_state().read().generation, before);
    EXPECT_FALSE(speech_state().read().active);
    EXPECT_FALSE(speech_state().read().paused);
  }
  EXPECT_FALSE(piper_ran());
  EXPECT_TRUE(device->commands().empty());
  // Nothing is remembered for export either, not even the link.
  EXPECT_EQ(speech_state().last_spoken(), "");
}

TEST_F(Speaking, RunsTheEngineWithItsCommandLineEnvironmentAndFolder) {
  ScopedEnv l("FAKE_PIPER_LOG", log.string());
  // The doubled space and the newline test the cleaning: the spaces collapse and the line break
  // becomes the end of a sentence.
  const std::string text = "hva er det med  bokmål?\nEn ny linje";
  // The language arrives padded and in upper case, and it still selects the Norwegian model in the
  // expected command line.
  ASSERT_TRUE(speak_aloud(speech_state(), text, 0.95f, std::string(" NB "), engine).ok());
  const std::uint64_t g = speech_state().read().generation;
  // The output name cycles through four slots by generation.
  const fs::path out = sandbox.speech_dir() / ("lumora_tts_" + std::to_string(g % 4) + ".wav");
  const fs::path bin = engine / "piper";
  // The engine runs inside its own folder, with that folder on its library and program paths; the
  // tuning numbers are compared as exact strings.
  const std::vector<std::string> expected = {
      "cwd=" + bin.string(),
      "LD_LIBRARY_PATH=" + bin.string(),
      "PATH=" + bin.string() + ":" + std::getenv("PATH"),
      "arg=--model", "arg=" + (engine / "models" / "no_NO-talesyntese-medium.onnx").string(),
      "arg=--espeak_data", "arg=" + (bin / "espeak-ng-data").string(),
      "arg=--noise_scale", "arg=0.55",
      "arg=--noise_w", "arg=0.38",
      "arg=--length_scale", "arg=1.30",
      "arg=--sentence_silence", "arg=0.64",
      "arg=--output_file", "arg=" + out.string(),
  };
  EXPECT_EQ(lines(read_text(log)), expected);
  // On standard input the engine reads a respelled form of the cleaned text, as one line ending in
  // a newline.
  EXPECT_EQ(read_text(log.string() + ".stdin"), "Va er de me bukmål? En ny linje.\n");
  // The text that is remembered is the cleaned text in its normal spelling, not the respelling the
  // engine got.
  EXPECT_EQ(speech_state().last_spoken(), "hva er det med bokmål? En ny linje.");

  // The padded output went to the device and was kept for the export.
  ASSERT_TRUE(wait_until([&] { return device->opened().size() == 1; }));
  EXPECT_EQ(device->opened()[0], out);
  const std::string played = device->opened_bytes()[0];
  const std::string kept = read_text(sandbox.speech_dir() / kLastWavName);
  EXPECT_EQ(played, kept);
  // Past the 44-byte WAV header, the first 6174 bytes must be zero: the silence the padding puts
  // before the speech.
  ASSERT_GT(played.size(), 44u + 6174u);
  EXPECT_EQ(played.substr(44, 6174), std::string(6174, '\0'));
  wait_idle();
  // Once speech is idle the rotating output file is gone, while the copy kept under kLastWavName
  // remains.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Speaking, FallsBackToTheSystemVoiceWhenTheEngineCannotSpeak) {
  struct Case {
    const char* name;
    const char* mode;
    bool remove_model;
    bool remove_engine;
  };
  // Each case makes the engine unusable in a different way, and every one must still end with
  // audio from the system voice.
  const Case cases[] = {
      {"engine fails", "fail", false, false},
      {"engine writes nothing", "silent", false, false},
      {"engine hangs past the time limit", "hang", false, false},
      {"voice model missing", "", true, false},
      {"engine missing", "", false, true},
  };
  SpeakOptions options;
  // The short limit bounds the hang case, and the five-second check below shows the call does not
  // wait for the hanging engine.
  options.engine_time_limit = std::chrono::milliseconds(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own engine folder, named after the case, so a removed file does not
    // carry over into the next case.
    const fs::path e = make_engine(sandbox.root() / c.name, !c.remove_model);
    if (c.remove_engine) fs::remove(e / "piper" / "piper");
    ScopedEnv mode("FAKE_PIPER_MODE", c.mode);
    const std::size_t before = device->opened().size();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(speak_aloud(speech_state(), "Dette leses av systemstemmen.", 1.0f, std::nullopt, e, options).ok());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_TRUE(wait_until([&] { return device->opened().size() == before + 1; }));
    const auto info = read_wav_info(device->opened_bytes().back());
    ASSERT_TRUE(info.has_value());
    // The fallback audio is at 22050 Hz, read from the header of the played file.
    EXPECT_EQ(info->sample_rate, 22050u);
    wait_idle();
  }
}

// The system voice's real audio: a proper WAV of the right length and loudness.
TEST_F(Speaking, SystemVoiceWritesAudibleNorwegianSpeech) {
  // An empty engine path sends the text straight to the system voice; this test needs espeak-ng
  // and sox installed.
  ASSERT_TRUE(speak_aloud(speech_state(), "God morgen. Klokka er åtte, og vi skal lese en tekst sammen.", 1.0f,
                          std::nullopt, fs::path()).ok());
  ASSERT_TRUE(wait_until([&] { return device->opened().size() == 1; }));
  const std::string wav = device->opened_bytes()[0];
  ASSERT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  EXPECT_EQ(wav.substr(36, 4), "data");
  // Offset 22 holds the channel count and offset 34 the bits per sample, so this expects mono
  // 16-bit PCM. A data size at 40 equal to the rest of the file means the header is exactly 44
  // bytes, with no extra chunks.
  EXPECT_EQ(read_u16_le(wav, 22), 1);
  EXPECT_EQ(read_u16_le(wav, 34), 16);
  EXPECT_EQ(read_u32_le(wav, 40), wav.size() - 44);

  const fs::path copy = sandbox.root() / "copy.wav";
  ASSERT_TRUE(write_file(copy, wav));
  ProcessSpec stat;
  stat.argv = {"sox", copy.string(), "-n", "stat"};
  // sox prints its statistics on standard error, which is why that stream is captured.
  stat.capture_stderr = true;
  auto r = system_process_runner().run(stat);
  ASSERT_TRUE(r.ok()) << r.error();
  double seconds = 0, rms = 0;
  for (const std::string& line : lines(r.value().err)) {
    // The offsets 17 and 18 are the lengths of the two label prefixes, so strtod starts right at
    // the number.
    if (line.rfind("Length (seconds):", 0) == 0) seconds = std::strtod(line.c_str() + 17, nullptr);
    if (line.rfind("RMS     amplitude:", 0) == 0) rms = std::strtod(line.c_str() + 18, nullptr);
  }
  EXPECT_GT(seconds, 2.0);
  EXPECT_LT(seconds, 12.0);
  EXPECT_GT(rms, 0.02);
  wait_idle();
}

TEST_F(Speaking, TheSystemVoiceGetsTheTextOnStandardInputNeverAsAnOption) {
  TempDir bin;
  const fs::path args = bin.path() / "args.log";
  // A script named espeak-ng, placed first on PATH, writes its arguments one per line and saves
  // its standard input. It then runs the real program with the same arguments and that saved
  // input.
  write_script(bin.path() / "espeak-ng",
               "printf '%s\\n' \"$@\" > '" + args.string() + "'\ncat > '" + args.string() +
                   ".stdin'\nexec /usr/bin/espeak-ng \"$@\" < '" + args.string() + ".stdin'\n");
  ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  // Text that begins like options would be read as switches if it were passed as an argument, so
  // it must only arrive on standard input after --stdin.
  ASSERT_TRUE(speak_aloud(speech_state(), "--help -w /tmp/x a / b", 2.0f, std::string("en"), fs::path()).ok());
  const auto argv = lines(read_text(args));
  const std::uint64_t g = speech_state().read().generation;
  const std::vector<std::string> expected = {
      "-v", "en-us", "-s", "450", "-b", "1", "-w",
      (sandbox.speech_dir() / ("lumora_tts_" + std::to_string(g % 4) + ".wav")).string(), "--stdin"};
  EXPECT_EQ(argv, expected);
  // The slash becomes a comma and a final period is added.
  EXPECT_EQ(read_text(args.string() + ".stdin"), "--help -w /tmp/x a, b.");
  wait_idle();
}

TEST_F(Speaking, ASystemVoiceThatCannotStartIsTheError) {
  TempDir empty;
  // PATH holds only an empty folder, so espeak-ng cannot be found and the failure to start it
  // becomes the returned error.
  ScopedEnv path("PATH", empty.path().string());
  auto r = speak_aloud(speech_state(), "Hei.", 1.0f, std::nullopt, fs::path());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().rfind("Kunne ikke starte systemstemmen espeak-ng: ", 0), 0u) << r.error();
  EXPECT_FALSE(speech_state().read().active);
  // The text is remembered even though nothing could be spoken.
  EXPECT_EQ(speech_state().last_spoken(), "Hei.");
}

// Stand-in players that fail at once, as paplay and aplay do with no sound server and no card.
class NoPlayers {
 public:
  // Each player script exits with status 1, and its folder comes ahead of the system folders on
  // PATH.
  NoPlayers() {
    write_script(bin_.path() / "paplay", "exit 1\n");
    write_script(bin_.path() / "aplay", "exit 1\n");
    path_.emplace("PATH", bin_.path().string() + ":/usr/bin:/bin");
  }

 private:
  // Declared before path_, so PATH is restored before this folder is removed.
  TempDir bin_;
  std::optional<ScopedEnv> path_;
};

TEST_F(Speaking, NoSoundDeviceIsTheErrorWithTheFlagsDown) {
  // With the device refusing to open and both players failing, no way to play sound is left.
  device->refuse_open = true;
  NoPlayers players;
  struct Case {
    const char* name;
    bool engine;
  };
  for (const Case c : {Case{"neural engine", true}, Case{"system voice", false}}) {
    SCOPED_TRACE(c.name);
    // Starting the count here skips the commands recorded by earlier cases.
    const std::size_t opens = device->commands().size();
    auto r = speak_aloud(speech_state(), "Dette kan ingen høre.", 1.0f, std::nullopt, c.engine ? engine : fs::path());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kNoSoundDeviceError);
    EXPECT_FALSE(speech_state().read().active);
    EXPECT_FALSE(speech_state().read().paused);
    // One try at the device: the system voice would need the same device.
    const auto cmds = device->commands();
    EXPECT_EQ(std::count_if(cmds.begin() + static_cast<long>(opens), cmds.end(),
                            [](const std::string& s) { return s.rfind("open ", 0) == 0; }),
              1);
    // The rotating file for the failed utterance is removed as well.
    EXPECT_FALSE(fs::exists(rotating_wav_path(sandbox.speech_dir(), speech_state().read().generation)));
  }
  // The text is still kept for the export, which needs no device.
  EXPECT_EQ(speech_state().last_spoken(), "Dette kan ingen høre.");
}

TEST_F(Speaking, AnUtteranceOvertakenDuringSynthesisIsDeletedUnplayed) {
  // The delay keeps synthesis running long enough for the stop to arrive while it is still
  // underway.
  ScopedEnv delay("FAKE_PIPER_DELAY", "0.4");
  std::thread first([&] { ASSERT_TRUE(speak_aloud(speech_state(), "Den første setningen.", 1.0f, std::nullopt, engine).ok()); });
  // The active flag rises as soon as synthesis starts, before any audio exists, so this is the
  // moment to stop.
  ASSERT_TRUE(wait_until([] { return speech_state().read().active; }));
  const std::uint64_t g = speech_state().read().generation;
  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  first.join();
  // The finished synthesis was dropped: the device never opened a file, and the rotating file for
  // that generation is gone.
  EXPECT_TRUE(device->opened().empty());
  EXPECT_FALSE(fs::exists(rotating_wav_path(sandbox.speech_dir(), g)));
  EXPECT_FALSE(speech_state().read().active);
}

TEST_F(Speaking, SpeakTextAnswersTheLockErrorWhenTheStateIsBroken) {
  SharedState state(AppState{});
  try {
    // Throwing while the guard is held leaves the shared state broken, and speak_text must then
    // report the lock error instead of speaking.
    auto g = state.lock();
    throw 1;
  } catch (int) {
  }
  auto r = speak_text(state, speech_state(), "Hei", std::nullopt, std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Kunne ikke låse tilstand");
}

// Runs the selection command against a fake app, with the capture hook that each test installs
// supplying the selected text.
class SpeakSelection : public Speaking {
 protected:
  // The capture hook is global, so it is cleared after each test.
  void TearDown() override { set_selection_capture(nullptr); }
  fake::FakeApp app;
  Result<std::string> speak() {
    AppState snapshot;
    // Only the engine folder is set in the snapshot, which points the command at the fixture
    // engine.
    snapshot.piper_dir = engine;
    return speak_selected_text(app, speech_state(), nullptr, 1.0f, std::nullopt, snapshot);
  }
};

TEST_F(SpeakSelection, SpeaksTheCleanedSelection) {
  // The bracketed number is removed and the line break becomes the end of a sentence, which gives
  // the text the command returns.
  set_selection_capture([] { return Result<std::string>(std::string("Les dette[2]\nhøyt")); });
  auto r = speak();
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "Les dette. høyt.");
  // The capture flag is dropped once the selection has been read.
  EXPECT_FALSE(speech_state().read().capturing_selection);
  ASSERT_TRUE(wait_until([&] { return device->opened().size() == 1; }));
  wait_idle();
}

TEST_F(SpeakSelection, NothingSelectedFailedCaptureAndABusyCapture) {
  // Whitespace alone counts as nothing selected: the command succeeds with an empty result and
  // does not speak.
  set_selection_capture([] { return Result<std::string>(std::string(" \n ")); });
  auto empty = speak();
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), "");
  EXPECT_FALSE(speech_state().read().active);

  // An exception from the hook becomes an error with the capture prefix, and the capture flag is
  // still cleared.
  set_selection_capture([]() -> Result<std::string> { throw std::runtime_error("tastaturet svarte ikke"); });
  auto failed = speak();
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "Feil ved henting av markert tekst: tastaturet svarte ikke");
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_FALSE(speech_state().read().capturing_selection);

  // With no hook installed, the command reports that capture is not available yet.
  set_selection_capture(nullptr);
  auto missing = speak();
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Feil ved henting av markert tekst: Ikke tilgjengelig ennå");

  // A selection that no device can play gives the no-device error, as in the direct speaking test.
  set_selection_capture([] { return Result<std::string>(std::string("Les dette")); });
  device->refuse_open = true;
  {
    NoPlayers players;
    auto unheard = speak();
    ASSERT_FALSE(unheard.ok());
    EXPECT_EQ(unheard.error(), kNoSoundDeviceError);
    EXPECT_FALSE(speech_state().read().active);
  }
  device->refuse_open = false;

  // A capture already underway makes the command busy. It returns an empty success without
  // speaking and leaves the paused and capturing flags as they were.
  ASSERT_TRUE(speech_state().begin_selection_capture());
  ASSERT_TRUE(speech_state().toggle_paused());
  auto busy = speak();
  ASSERT_TRUE(busy.ok());
  EXPECT_EQ(busy.value(), "");
  EXPECT_TRUE(speech_state().read().paused);
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_TRUE(speech_state().read().capturing_selection);
}

}  // namespace
}  // namespace lumora::tts
