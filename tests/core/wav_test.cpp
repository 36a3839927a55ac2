/*
 * Checks the 44-byte PCM header writer and reader against `wav_bytes`, a hand-built canonical
 * 16-bit file. It also checks `pad_leading_silence`, which inserts zero bytes after the header and
 * rewrites both size fields, and leaves files it does not recognise unchanged.
 */
#include "core/wav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "fixtures/temp_dir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The buffer starts zeroed, so single-byte writes at 20, 22, 32 and 34 set the 16-bit fields with
// their high bytes already 0. The RIFF size is the total minus 8, and the byte rate is rate × 2 ×
// channels. Data bytes cycle through 1 to 200 and are never zero, so inserted silence cannot be
// mistaken for data.
std::string wav_bytes(std::uint32_t rate, std::uint16_t channels, std::size_t data_bytes) {
  std::string b(kWavHeaderSize + data_bytes, '\0');
  b.replace(0, 4, "RIFF");
  write_u32_le(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  b.replace(8, 8, "WAVEfmt ");
  write_u32_le(b, 16, 16);
  b[20] = 1;
  b[22] = static_cast<char>(channels);
  write_u32_le(b, 24, rate);
  write_u32_le(b, 28, rate * 2u * channels);
  b[32] = static_cast<char>(2 * channels);
  b[34] = 16;
  b.replace(36, 4, "data");
  write_u32_le(b, 40, static_cast<std::uint32_t>(data_bytes));
  for (std::size_t i = 0; i < data_bytes; ++i) b[kWavHeaderSize + i] = static_cast<char>(1 + i % 200);
  return b;
}

TEST(WavHeader, IsTheCanonicalHeaderOfSixteenBitSamples) {
  for (const std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
    for (const std::uint32_t rate : {16000u, 22050u}) {
      SCOPED_TRACE(std::to_string(channels) + " x " + std::to_string(rate));
      const std::string written = wav_header(channels, rate, 100);
      const std::string expected = wav_bytes(rate, channels, 100).substr(0, kWavHeaderSize);
      EXPECT_EQ(written, expected);
      const auto info = read_wav_info(written + std::string(100, '\x01'));
      ASSERT_TRUE(info);
      EXPECT_EQ(info->channels, channels);
      EXPECT_EQ(info->sample_rate, rate);
    }
  }
}

TEST(PadLeadingSilence, PutsZeroSamplesBeforeTheDataAndRewritesTheSizes) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    std::size_t pad;
  };
  // The pad is 140 ms of samples times 2 bytes. For 16000 that is 140 × 16000 / 1000 = 2240
  // samples, or 4480 bytes. For 44100 it is 6174 samples, or 12348 bytes.
  const Case cases[] = {
      {22050, 1, 6174},  // 140 x 22050 / 1000 x 2
      {16000, 1, 4480},
      {8000, 1, 4480},   // raised to 16000
      {44100, 2, 12348}, // one 16-bit sample per frame whatever the channels
  };
  TempDir dir;
  for (const Case& c : cases) {
    const fs::path p = dir.path() / "a.wav";
    const std::string before = wav_bytes(c.rate, c.channels, 100);
    ASSERT_TRUE(write_file(p, before));
    pad_leading_silence(p, 140);
    const std::string after = read_file(p).value();
    ASSERT_EQ(after.size(), before.size() + c.pad) << c.rate;
    EXPECT_EQ(after.substr(0, 4), "RIFF");
    EXPECT_EQ(read_u32_le(after, 4), after.size() - 8);
    // The format fields between the two size fields must come through byte for byte.
    EXPECT_EQ(after.substr(8, 32), before.substr(8, 32));
    EXPECT_EQ(read_u32_le(after, 40), after.size() - 44);
    EXPECT_EQ(after.substr(44, c.pad), std::string(c.pad, '\0'));
    EXPECT_EQ(after.substr(44 + c.pad), before.substr(44));
  }
}

// A file holding only the header, one whose chunk at 36 is not `data`, and a non-WAV file are all
// left unchanged. A missing path is not created.
TEST(PadLeadingSilence, LeavesOtherFilesUntouched) {
  TempDir dir;
  std::string no_data = wav_bytes(22050, 1, 10);
  no_data.replace(36, 4, "LIST");
  const std::string cases[] = {
      wav_bytes(22050, 1, 0),  // exactly the header
      no_data,
      "not a wave file at all, but longer than forty-four bytes ...",
  };
  for (const std::string& before : cases) {
    const fs::path p = dir.path() / "b.wav";
    ASSERT_TRUE(write_file(p, before));
    pad_leading_silence(p, 140);
    EXPECT_EQ(read_file(p).value(), before);
  }
  pad_leading_silence(dir.path() / "missing.wav", 140);
  EXPECT_FALSE(fs::exists(dir.path() / "missing.wav"));
}

}  // namespace
}  // namespace lumora
