// The SDL wave device, heard through SDL's disk driver: what reaches the "sound card" is the
// file the driver writes, in the device's own format (16-bit mono at the file's rate).

#include "platform/linux/audio/sdl_wave_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "core/files.h"
#include "core/process.h"
#include "core/wav.h"
#include "support.h"
#include "tts/speech_state.h"
#include "tts/playback.h"
#include "tts/speaking.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using linux_audio::sdl_wave_device;
using linux_audio::SdlWaveDevice;

constexpr std::size_t kRate = 22050;

// The driver's output file, set before SDL starts (once per process). Its folder is removed
// at exit, after the environment below has shut SDL and its writer thread down.
const fs::path& disk_file() {
  static const TempDir dir;
  static const fs::path path = [] {
    fs::path p = dir.path() / "disk.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", p.c_str(), 1);
    return p;
  }();
  return path;
}

class ShutDownSdl : public ::testing::Environment {
 public:
  void TearDown() override { linux_audio::shut_down_sdl(); }
};
const auto* const g_shut_down_sdl = ::testing::AddGlobalTestEnvironment(new ShutDownSdl);

std::string espeak_wav(const fs::path& dir, const std::string& text) {
  const fs::path out = dir / "speech.wav";
  ProcessSpec desc;
  desc.argv = {"espeak-ng", "-v", "nb", "-w", out.string(), "--stdin"};
  desc.stdin_data = text;
  auto r = system_process_runner().run(desc);
  EXPECT_TRUE(r.ok() && r.value().success());
  return out.string();
}

std::size_t disk_size() {
  std::error_code ec;
  auto n = fs::file_size(disk_file(), ec);
  return ec ? 0 : static_cast<std::size_t>(n);
}

// Longest run of zero samples, in samples.
std::size_t longest_silence(const std::string& pcm) {
  std::size_t best = 0, run = 0;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    run = (pcm[i] == 0 && pcm[i + 1] == 0) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

class SdlDevice : public ::testing::Test {
 protected:
  void SetUp() override { (void)disk_file(); }
  static SdlWaveDevice& device() { return *sdl_wave_device(); }
  bool wait_for_mode(DeviceMode mode, std::chrono::milliseconds limit) {
    return wait_until([&] { return device().status() == mode; }, limit);
  }
  Sandbox sandbox;
};

TEST_F(SdlDevice, PlaysTheFileSampleForSampleAndReportsItsMode) {
  const std::string wav = espeak_wav(sandbox.root(), "Hei, dette er en prøve.");
  const std::string data = read_file(wav).value().substr(44);

  EXPECT_EQ(device().status(), std::nullopt);  // nothing open
  EXPECT_FALSE(device().play());
  EXPECT_FALSE(device().close());
  EXPECT_FALSE(device().open(sandbox.root() / "missing.wav"));
  ASSERT_TRUE(device().open(wav));
  EXPECT_FALSE(device().open(wav));  // one file at a time
  EXPECT_EQ(device().status(), DeviceMode::kStopped);
  ASSERT_TRUE(device().play());
  EXPECT_EQ(device().status(), DeviceMode::kPlaying);
  ASSERT_TRUE(wait_for_mode(DeviceMode::kStopped, std::chrono::seconds(15)));
  ASSERT_TRUE(device().close());

  const std::string heard = read_file(disk_file()).value();
  ASSERT_GE(heard.size(), data.size());
  // The disk driver writes silence while the device waits for play, so the speech may start a
  // little in; from there it must come sample for sample, after nothing but silence.
  const std::size_t start = heard.find(data);
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(start % 2, 0u);
  EXPECT_EQ(heard.substr(0, start).find_first_not_of('\0'), std::string::npos);
  // Closed soon after the end: the disk driver writes silence until the device closes, and a
  // loaded machine can hold this thread back a while, so allow two seconds of it.
  EXPECT_LT(heard.size(), start + data.size() + kRate * 2 * 2);
}

TEST_F(SdlDevice, PauseHoldsThePlaceAndResumeGoesOn) {
  const std::string wav = espeak_wav(sandbox.root(), "Vi tar en pause midt i denne setningen og fortsetter etterpå.");
  const std::string data = read_file(wav).value().substr(44);
  ASSERT_TRUE(device().open(wav));
  ASSERT_TRUE(device().play());
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(device().pause());
  EXPECT_EQ(device().status(), DeviceMode::kPaused);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_TRUE(device().resume());
  ASSERT_TRUE(wait_for_mode(DeviceMode::kStopped, std::chrono::seconds(20)));
  ASSERT_TRUE(device().close());

  const std::string heard = read_file(disk_file()).value();
  EXPECT_GE(heard.size(), data.size() + kRate * 2 * 8 / 10);
  EXPECT_GE(longest_silence(heard), kRate * 8 / 10);
  EXPECT_LT(longest_silence(data), kRate / 2);  // the silence is the pause, not the speech
  EXPECT_TRUE(heard.compare(0, kRate / 5 * 2, data, 0, kRate / 5 * 2) == 0);
}

TEST_F(SdlDevice, SpeechPausesResumesAndEndsThroughThePlaybackLoop) {
  linux_audio::install_sdl_wave_device();
  std::atomic<bool> sounding{false};
  sdl_wave_device()->set_first_sample_observer([&] { sounding = true; });
  ASSERT_TRUE(speak_aloud(speech_state(), "Dette er en setning som leses opp med en pause.", 1.0f, std::nullopt, fs::path()).ok());
  ASSERT_TRUE(wait_until([&] { return sounding.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(toggle_pause_now(speech_state()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(speech_state().read().active);
  EXPECT_FALSE(toggle_pause_now(speech_state()));
  ASSERT_TRUE(wait_until([] { return !speech_state().read().active; }, std::chrono::seconds(20)));
  EXPECT_FALSE(speech_state().read().paused);
  EXPECT_GE(longest_silence(read_file(disk_file()).value()), kRate * 8 / 10);
  sdl_wave_device()->set_first_sample_observer(nullptr);
}

TEST_F(SdlDevice, StopSilencesAtOnce) {
  linux_audio::install_sdl_wave_device();
  std::atomic<bool> sounding{false};
  sdl_wave_device()->set_first_sample_observer([&] { sounding = true; });
  ASSERT_TRUE(speak_aloud(speech_state(), "Denne lange teksten blir avbrutt lenge før den er ferdig lest. "
                          "Den fortsetter med flere setninger, slik at det tar mange sekunder å lese alt sammen.",
                          1.0f, std::nullopt, fs::path()).ok());
  ASSERT_TRUE(wait_until([&] { return sounding.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(stop_speech_now(speech_state()).ok());
  EXPECT_FALSE(speech_state().read().active);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::size_t after_stop = disk_size();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(disk_size(), after_stop);            // the device is closed
  EXPECT_LT(after_stop, kRate * 2 * 2);          // well short of the whole text
  EXPECT_GT(after_stop, kRate * 2 / 5);          // but it did play for a while
  sdl_wave_device()->set_first_sample_observer(nullptr);
}

// The players behind the device, failing as they do with no sound server and no card.
void write_failing_players(const fs::path& bin) {
  write_script(bin / "paplay", "exit 1\n");
  write_script(bin / "aplay", "exit 1\n");
}

TEST_F(SdlDevice, ADeviceThatCannotOpenIsTheSpeakingError) {
  linux_audio::install_sdl_wave_device();
  TempDir bin;
  write_failing_players(bin.path());
  ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  // The disk driver cannot open its output: SDL has no device to give.
  ScopedEnv out("SDL_DISKAUDIOFILE", (sandbox.root() / "no such folder" / "disk.raw").string());
  auto r = speak_aloud(speech_state(), "Ingen kan høre dette.", 1.0f, std::nullopt, fs::path());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), kNoSoundDeviceError);
  EXPECT_FALSE(speech_state().read().active);
  EXPECT_EQ(device().status(), std::nullopt);  // nothing left open
}

TEST_F(SdlDevice, ADeviceLostWhilePlayingEndsTheSpeech) {
  linux_audio::install_sdl_wave_device();
  // Writes to /dev/full fail: SDL takes the device as gone and stops calling back.
  ScopedEnv out("SDL_DISKAUDIOFILE", "/dev/full");
  ASSERT_TRUE(speak_aloud(speech_state(), "Denne teksten er lang nok til å spille i mange sekunder, om noen kunne høre den. "
                          "Den fortsetter med flere setninger, slik at det tar lang tid å lese alt sammen.",
                          1.0f, std::nullopt, fs::path()).ok());
  // Ends long before the text would have: the speaking status does not stay.
  EXPECT_TRUE(wait_until([] { return !speech_state().read().active; }, std::chrono::seconds(5)));
  EXPECT_EQ(device().status(), std::nullopt);
}

}  // namespace
}  // namespace lumora::tts
