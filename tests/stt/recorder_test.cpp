// The SDL microphone through SDL's disk driver, fed a real Norwegian utterance: the WAV it
// writes holds exactly those samples, behind the 44-byte header of 16 kHz mono 16-bit.

#include "platform/linux/audio/sdl_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "../tts/support.h"
#include "audio_fixture.h"
#include "stt/dictation.h"

namespace lumora::stt {
namespace {

namespace fs = std::filesystem;

TEST(SdlRecorder, WritesTheCapturedUtteranceSampleForSample) {
  tts::testing::TempDir dir;
  const std::string said = testing::norwegian_utterance(dir.path(), "Hei, jeg heter Ola og går i femte klasse.");
  ASSERT_GT(said.size(), 16000u) << "espeak-ng and sox make the utterance";
  std::ofstream(dir.path() / "mic.raw", std::ios::binary) << said;
  testing::feed_microphone(dir.path() / "mic.raw");

  linux_audio::SdlRecorder recorder;
  const fs::path wav = dir.path() / kRecordingFile;
  for (int take = 0; take < 2; ++take) {  // a second take starts from the beginning again
    ASSERT_TRUE(recorder.start(wav));
    const auto seconds = static_cast<double>(said.size()) / (2.0 * 16000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 400));
    ASSERT_TRUE(recorder.finish());
    const std::string got = read_file(wav).value_or("");
    ASSERT_GT(got.size(), kWavHeaderSize + said.size()) << take;
    // Mono at 16 kHz, the sizes those of the whole file.
    const auto data_size = static_cast<std::uint32_t>(got.size() - kWavHeaderSize);
    EXPECT_EQ(got.substr(0, kWavHeaderSize), wav_header(1, 16000, data_size));
    const std::string data = got.substr(kWavHeaderSize);
    EXPECT_TRUE(data.substr(0, said.size()) == said) << "the samples differ";
    EXPECT_EQ(data.find_first_not_of('\0', said.size()), std::string::npos) << "only silence after the utterance";
    EXPECT_TRUE(recording_has_sound(got));
  }
  EXPECT_FALSE(recorder.finish());  // nothing is recording any more
}

}  // namespace
}  // namespace lumora::stt
