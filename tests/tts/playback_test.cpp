// Playback thread, pause, stop and the generation race, against a recording device.

#include "tts/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

#include "support.h"
#include "core/files.h"
#include "core/wav.h"
#include "tts/speech_state.h"
#include "tts/wave_device.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Counts exact matches of s in a command log, such as how many "status" queries the device
// received.
std::size_t count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
}

class Playback : public ::testing::Test {
 protected:
  // Before each test, installs a fresh RecordingDevice as the wave device, so command logs never
  // carry over. Sandbox is declared first, so it already exists when speech_temp_dir is called.
  void SetUp() override {
    device = std::make_shared<RecordingDevice>();
    set_wave_device(device);
    dir = speech_temp_dir().value();
  }

  // A file where the utterance of `generation` would be written.
  fs::path utterance_file(std::uint64_t generation) {
    const fs::path p = rotating_wav_path(dir, generation);
    // Only the opening RIFF and WAVE tags are written; the file needs to exist at the path for its
    // generation, not to be playable.
    std::ofstream(p) << "RIFF....WAVEfmt ";
    return p;
  }

  Sandbox sandbox;
  std::shared_ptr<RecordingDevice> device;
  fs::path dir;
};

// With plays_for at 2, the expected log has three status queries, the last of which ends playback.
// The log starts with a close sent before the open.
TEST_F(Playback, PlaysToTheEndThenDeletesTheFileAndClearsTheFlags) {
  device->plays_for = 2;
  const std::uint64_t g = speech_state().begin_utterance();
  const fs::path file = utterance_file(g);
  run_speech_playback(speech_state(), file, g);
  const std::vector<std::string> expected = {
      "close",
      "open " + file.string(),
      "play",
      "status",
      "status",
      "status",
      "close",
  };
  EXPECT_EQ(device->commands(), expected);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_FALSE(speech_state().read().paused);
}

TEST_F(Playback, PauseTwiceAnswersTrueThenFalseAndPlayingGoesOn) {
  device->plays_for = 1000;
  const std::uint64_t g = speech_state().begin_utterance();
  start_playback_thread(speech_state(), utterance_file(g), g);
  ASSERT_TRUE(wait_until([&] { return count(device->commands(), "play") == 1; }));

  // A true result means paused; the second toggle below returns false, meaning playback resumed.
  EXPECT_TRUE(toggle_pause_now(speech_state()));
  EXPECT_TRUE(speech_state().read().paused);
  // The loop sees the flag and sends the pause once more; no mode query while paused.
  ASSERT_TRUE(wait_until([&] { return count(device->commands(), "pause") == 2; }));
  // Four poll intervals pass with no new status query, which shows the loop stops asking for the
  // mode while paused.
  const std::size_t polls = count(device->commands(), "status");
  std::this_thread::sleep_for(kPlaybackPoll * 4);
  EXPECT_EQ(count(device->commands(), "status"), polls);

  EXPECT_FALSE(toggle_pause_now(speech_state()));
  ASSERT_TRUE(wait_until([&] { return count(device->commands(), "resume") == 2; }));
  ASSERT_TRUE(wait_until([&] { return count(device->commands(), "status") > polls; }));
  EXPECT_TRUE(speech_state().read().active);
  EXPECT_EQ(count(device->commands(), "close"), 1u);  // only the one before opening
}

TEST_F(Playback, StopEndsPlaybackClearsFlagsAndDeletesEveryTemporaryFile) {
  device->plays_for = 1000;
  const std::uint64_t g = speech_state().begin_utterance();
  const fs::path file = utterance_file(g);
  // A leftover temp file and a last utterance are planted beside the playing file; the stop must
  // remove them too.
  std::ofstream(dir / "lumora_tts_3.wav") << "x";
  std::ofstream(dir / kLastWavName) << "x";
  start_playback_thread(speech_state(), file, g);
  ASSERT_TRUE(wait_until([&] { return count(device->commands(), "play") == 1; }));
  // The state is paused before the stop, so the test can check that the stop clears paused as well
  // as active.
  ASSERT_TRUE(speech_state().toggle_paused());

  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  // The stop raises the generation by one, which tells the running thread its utterance is
  // outdated.
  EXPECT_EQ(speech_state().read().generation, g + 1);
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_FALSE(speech_state().read().paused);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(fs::exists(rotating_wav_path(dir, static_cast<unsigned>(i))));
  EXPECT_FALSE(fs::exists(dir / kLastWavName));
  const auto cmds = device->commands();
  EXPECT_EQ(count(cmds, "stop"), 1u);

  // The thread notices within a poll and leaves the flags of whatever comes next alone.
  (void)speech_state().mark_pending();
  std::this_thread::sleep_for(kPlaybackPoll * 3);
  EXPECT_TRUE(speech_state().read().active);
  EXPECT_EQ(device->commands().size(), cmds.size());  // it sent nothing to a device it no longer owns
}

TEST_F(Playback, StopAndPauseWithNothingPlaying) {
  // With nothing playing, a stop still raises the generation by one, and a pause still sets the
  // flag and sends "pause" to the device.
  const std::uint64_t before = speech_state().read().generation;
  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  EXPECT_EQ(speech_state().read().generation, before + 1);

  EXPECT_TRUE(toggle_pause_now(speech_state()));
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_TRUE(speech_state().read().paused);
  EXPECT_EQ(device->commands().back(), "pause");
  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  EXPECT_FALSE(speech_state().read().paused);
}

TEST_F(Playback, ASecondUtteranceReplacesTheFirstWithoutTouchingItsDeviceOrFlags) {
  device->plays_for = 1000;
  const std::uint64_t first = speech_state().begin_utterance();
  const fs::path first_file = utterance_file(first);
  start_playback_thread(speech_state(), first_file, first);
  ASSERT_TRUE(wait_until([&] { return device->opened().size() == 1; }));

  // A new generation and silence_device come before the second thread starts. The first thread
  // then deletes its own file but must not close or stop the device the second one opened.
  const std::uint64_t second = speech_state().begin_utterance();
  silence_device();
  const fs::path second_file = utterance_file(second);
  start_playback_thread(speech_state(), second_file, second);
  ASSERT_TRUE(wait_until([&] { return device->opened().size() == 2; }));
  ASSERT_TRUE(wait_until([&] { return !fs::exists(first_file); }));

  const auto cmds = device->commands();
  const auto open2 = std::find(cmds.begin(), cmds.end(), "open " + second_file.string());
  ASSERT_NE(open2, cmds.end());
  std::this_thread::sleep_for(kPlaybackPoll * 3);
  const auto later = device->commands();
  // Scanning starts where the second open sat in the earlier copy, so only commands logged after
  // that open are checked.
  for (auto it = later.begin() + (open2 - cmds.begin()); it != later.end(); ++it) {
    EXPECT_NE(*it, "close");
    EXPECT_NE(*it, "stop");
  }
  EXPECT_TRUE(speech_state().read().active);
  EXPECT_TRUE(fs::exists(second_file));
}

TEST_F(Playback, RefusedDeviceFallsBackToTheSystemPlayers) {
  // The device refuses to open. The log shows paplay is tried first and fails, then aplay with -q
  // plays the file, and afterwards the file is deleted and active is cleared.
  device->refuse_open = true;
  TempDir bin;
  const fs::path log = bin.path() / "players.log";
  write_script(bin.path() / "paplay", "echo \"paplay $*\" >> '" + log.string() + "'\nexit 1\n");
  write_script(bin.path() / "aplay", "echo \"aplay $*\" >> '" + log.string() + "'\n");
  ScopedEnv path("PATH", bin.path().string());

  const std::uint64_t g = speech_state().begin_utterance();
  const fs::path file = utterance_file(g);
  run_speech_playback(speech_state(), file, g);
  EXPECT_EQ(read_text(log), "paplay " + file.string() + "\naplay -q " + file.string() + "\n");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(speech_state().read().active);
}

// Starting an utterance answers whether anything plays it: the speaking command turns a false
// into the no-device message, so a false must mean silence and come with the flags down.
TEST_F(Playback, StartingAnswersWhetherAnythingPlaysTheFile) {
  struct Case {
    const char* name;
    bool device_opens;
    const char* paplay;  // body of the stand-in player
    const char* aplay;
    bool played;
    bool still_playing;  // the answer comes while it plays, not after
  };
  // "sleep 2" keeps a player running, so active is still true when start_playback_thread returns.
  // aplay exiting 0 at once counts as played but has already ended.
  const Case cases[] = {
      {"the device plays it", true, "exit 1\n", "exit 1\n", true, true},
      {"no device, no sound server, no card", false, "exit 1\n", "exit 1\n", false, false},
      {"no device, the sound server plays it", false, "sleep 2\n", "exit 1\n", true, true},
      {"no device, a short file the card plays", false, "exit 1\n", "exit 0\n", true, false},
      {"no device, the card plays it", false, "exit 1\n", "sleep 2\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->refuse_open = !c.device_opens;
    device->plays_for = 1000;
    TempDir bin;
    write_script(bin.path() / "paplay", c.paplay);
    write_script(bin.path() / "aplay", c.aplay);
    // /usr/bin and /bin stay on PATH so the scripts can find sleep.
    ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");

    const std::uint64_t g = speech_state().begin_utterance();
    const fs::path file = utterance_file(g);
    EXPECT_EQ(start_playback_thread(speech_state(), file, g), c.played);
    EXPECT_EQ(speech_state().read().active, c.still_playing);
    if (!c.played) {
      EXPECT_FALSE(fs::exists(file));
    }
    // Each row ends with a stop, then waits for the file to be deleted, so the next row starts
    // from clear flags.
    ASSERT_TRUE(stop_speech_now(speech_state()).ok());
    ASSERT_TRUE(wait_until([&] { return !fs::exists(file); }));
  }
}

// A newer utterance or a stop that takes over while the players are still being tried is no
// failure of this one.
TEST_F(Playback, AStopDuringThePlayersCountsAsPlayed) {
  // paplay runs 0.2 s and fails, and aplay fails at once. The stop at 50 ms lands while paplay
  // runs, yet the start reports true.
  device->refuse_open = true;
  TempDir bin;
  write_script(bin.path() / "paplay", "sleep 0.2\nexit 1\n");
  write_script(bin.path() / "aplay", "exit 1\n");
  ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  const std::uint64_t g = speech_state().begin_utterance();
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (void)stop_speech_now(speech_state());
  });
  EXPECT_TRUE(start_playback_thread(speech_state(), utterance_file(g), g));
  stopper.join();
  EXPECT_FALSE(speech_state().read().active);
}

TEST_F(Playback, StopEndsASystemPlayer) {
  device->refuse_open = true;
  TempDir bin;
  // exec replaces the shell with sleep, so the process that must be ended is the 30-second sleep
  // itself.
  write_script(bin.path() / "paplay", "exec sleep 30\n");
  ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");

  const std::uint64_t g = speech_state().begin_utterance();
  const auto started = std::chrono::steady_clock::now();
  std::thread t([&] { run_speech_playback(speech_state(), utterance_file(g), g); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  t.join();
  // Finishing in under five seconds shows the stop ended the player, rather than waiting out its
  // 30 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_FALSE(speech_state().read().active);
}

}  // namespace
}  // namespace lumora::tts
