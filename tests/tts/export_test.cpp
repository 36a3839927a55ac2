// Saving speech as a file: the two-channel WAV form, the reuse of the last utterance, the
// engine run, the compression by a stand-in ffmpeg that checks its command line, the WAV
// fallback, and one run of the real ffmpeg checked with ffprobe.

#include "tts/audio_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>

#include "core/files.h"
#include "core/process.h"
#include "core/wav.h"
#include "support.h"
#include "tts/playback.h"
#include "tts/speaking.h"
#include "tts/voices.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Writes a fixture file and creates its folders first; an ASSERT inside a void helper only ends
// this helper, not the calling test.
void put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(write_file(p, text)) << p;
}

// Casting to uint16_t keeps the two's-complement bits, and the low byte comes first; for example,
// -3 becomes 0xFFFD and is stored as FD FF.
std::string le16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A canonical WAV header with the given values, and `data` behind it.
std::string wav(std::uint16_t channels, std::uint32_t rate, const std::string& data) {
  // The fields are written at these offsets: 4 holds the RIFF size (36 plus the data size), 16 the
  // fmt chunk size 16, 20 format 1, 22 channels, 24 rate and 40 the data size; the header built
  // here is 44 bytes.
  std::string b = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string(20, '\0') + "data" + std::string(4, '\0');
  write_u32_le(b, 4, static_cast<std::uint32_t>(36 + data.size()));
  write_u32_le(b, 16, 16);
  b[20] = 1;
  b[22] = static_cast<char>(channels);
  write_u32_le(b, 24, rate);
  write_u32_le(b, 40, static_cast<std::uint32_t>(data.size()));
  return b + data;
}

// The index counts 16-bit samples after the header, so in stereo, sample 2k is the left and 2k+1
// the right channel of frame k.
std::int16_t sample_at(const std::string& b, std::size_t index) {
  return static_cast<std::int16_t>(read_u16_le(b, kWavHeaderSize + 2 * index));
}

// The gain is 5/4, truncated toward zero and then clamped to the int16 range. For example, 100
// gives 125, -5 gives -6.25 and so -6, and 3 gives 3.75 and so 3. 30000 would be 37500 and is
// clamped to 32767.
TEST(WriteStereoWav, RaisesMonoByAQuarterIntoBothChannelsBehindTheLeadIn) {
  TempDir dir;
  struct Case {
    std::int16_t in;
    std::int16_t out;
  };
  const Case cases[] = {{30000, 32767}, {-30000, -32768}, {3, 3}, {-3, -3}, {100, 125}, {0, 0}, {-5, -6}};
  std::string data;
  for (const auto& c : cases) data += le16(c.in);
  data += "x";  // an odd last byte is not a sample
  put(dir.path() / "in.wav", wav(1, 16000, data));
  ASSERT_TRUE(write_stereo_wav(dir.path() / "in.wav", dir.path() / "out.wav", 250));
  const std::string out = read_text(dir.path() / "out.wav");

  // A 250 ms lead-in at 16000 Hz is 4000 frames; each stereo frame takes 4 bytes, so the data size
  // is 4 × (4000 + 7).
  const std::uint32_t lead = 250 * 16000 / 1000;
  const std::uint32_t frames = lead + static_cast<std::uint32_t>(std::size(cases));
  EXPECT_EQ(out.substr(0, kWavHeaderSize), wav_header(2, 16000, 4 * frames));  // stereo at the source's rate
  ASSERT_EQ(out.size(), kWavHeaderSize + 4 * frames);
  // Both channels of every lead-in frame must be silent, which is 2 × lead samples.
  for (std::size_t i = 0; i < 2 * lead; ++i) ASSERT_EQ(sample_at(out, i), 0) << i;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(sample_at(out, 2 * lead + 2 * k), cases[k].out) << cases[k].in;
    EXPECT_EQ(sample_at(out, 2 * lead + 2 * k + 1), cases[k].out) << cases[k].in;
  }
}

// The rates show a clamp into 8000..48000: 96000 is written as 48000 and 4000 as 8000, while 22050
// passes. The lead-in is measured at the written rate; for example, 10 ms at 48000 is 480 frames,
// or 1920 bytes.
TEST(WriteStereoWav, ClampsTheRateAndKeepsTwoChannelDataByteForByte) {
  TempDir dir;
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint32_t written_rate;
  };
  const std::string data = le16(1234) + le16(-4321) + le16(7) + le16(-7);
  for (const Case c : {Case{2, 96000, 48000}, Case{2, 4000, 8000}, Case{2, 22050, 22050}, Case{1, 96000, 48000}}) {
    put(dir.path() / "in.wav", wav(c.channels, c.rate, data));
    ASSERT_TRUE(write_stereo_wav(dir.path() / "in.wav", dir.path() / "out.wav", 10));
    const std::string out = read_text(dir.path() / "out.wav");
    EXPECT_EQ(read_u32_le(out, 24), c.written_rate) << c.rate;
    const std::size_t lead_bytes = 4 * (10 * c.written_rate / 1000);
    // Stereo input is copied unchanged after the lead-in, while the four mono samples become four
    // frames of 4 bytes each.
    if (c.channels == 2) EXPECT_EQ(out.substr(kWavHeaderSize + lead_bytes), data);
    else EXPECT_EQ(out.size(), kWavHeaderSize + lead_bytes + 4 * 4);
  }
}

TEST(WriteStereoWav, RefusesWhatIsNotAWav) {
  TempDir dir;
  // Cutting the 44-byte header-only file at 47 keeps all of it, so this file has a valid header
  // but no samples at all.
  put(dir.path() / "short.wav", wav(1, 16000, "").substr(0, 47));
  // A hundred letters carry no RIFF tag, so the file cannot be read as a WAV.
  put(dir.path() / "riff.txt", std::string(100, 'a'));
  EXPECT_FALSE(write_stereo_wav(dir.path() / "missing.wav", dir.path() / "out.wav", 0));
  EXPECT_FALSE(write_stereo_wav(dir.path() / "short.wav", dir.path() / "out.wav", 0));
  EXPECT_FALSE(write_stereo_wav(dir.path() / "riff.txt", dir.path() / "out.wav", 0));
  put(dir.path() / "ok.wav", wav(1, 16000, le16(1) + le16(2)));
  // The source is valid here; the output's folder does not exist, and write_stereo_wav does not
  // create it.
  EXPECT_FALSE(write_stereo_wav(dir.path() / "ok.wav", dir.path() / "no-such-folder" / "out.wav", 0));
}

// The sandbox of one export: private temp folder, home with its download folder, the fake
// ffmpeg first on PATH.
class ExportTest : public ::testing::Test {
 protected:
  // Clears any remembered text so each test starts with nothing said. It then builds a home with a
  // Downloads folder, and a bin folder holding the fixture ffmpeg made executable by its owner.
  void SetUp() override {
    speech_state().forget_spoken();
    home = box.root() / "home";
    downloads = home / "Downloads";
    fs::create_directories(downloads);
    bin = box.root() / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "ffmpeg", bin / "ffmpeg");
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    env.emplace_back("HOME", home.string());
    env.emplace_back("XDG_CONFIG_HOME", (box.root() / "config").string());
    // Putting bin first on PATH makes the export find this ffmpeg before any installed one.
    env.emplace_back("PATH", bin.string() + ":" + std::getenv("PATH"));
    env.emplace_back("FAKE_FFMPEG_LOG", (box.root() / "ffmpeg.log").string());
    ::unsetenv("XDG_DOWNLOAD_DIR");
    ::unsetenv("FAKE_FFMPEG_MODE");
    // Export writes into the speech temp folder, so the test stops here if that folder cannot be
    // made.
    ASSERT_TRUE(speech_temp_dir().ok());
  }
  // Clears the remembered text again on the way out, so a later test does not inherit it.
  void TearDown() override { speech_state().forget_spoken(); }

  // A last utterance as speaking leaves it.
  void leave_last_utterance(const std::string& data) { put(box.speech_dir() / kLastWavName, wav(1, 22050, data)); }
  // Lists everything in the speech folder except the last utterance; the tests expect this list to
  // be empty after each export.
  std::vector<fs::path> temp_leftovers() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(box.speech_dir())) {
      if (e.path().filename() != kLastWavName) out.push_back(e.path());
    }
    return out;
  }

  // A deque grows without moving its elements, so each ScopedEnv added to env stays where it was
  // built for the whole test.
  Sandbox box;
  fs::path home, downloads, bin;
  std::deque<ScopedEnv> env;
};

// Two cases reuse the last utterance: the text asked for equals the remembered one, or the text is
// blank. The engine path does not exist, so reuse is the only way to get audio.
TEST_F(ExportTest, ReusesTheLastUtteranceWithAQuarterSecondLeadIn) {
  // Asked for the text last read aloud, or for nothing in particular.
  for (const char* asked : {"et ord", "  "}) {
    SCOPED_TRACE(asked);
    speech_state().remember_spoken("et ord");
    // 400 bytes of mono data are 200 samples, above the 200-byte size that is needed for reuse.
    leave_last_utterance(std::string(400, '\x01'));
    auto saved = export_speech(speech_state(), asked, 1.0f, std::nullopt, box.root() / "no-engine");
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(saved.value().starts_with("Lumora-Opplesning-")) << saved.value();
    EXPECT_TRUE(saved.value().ends_with(".m4a")) << saved.value();
    EXPECT_GE(fs::file_size(downloads / saved.value()), 100u);
    // The .input file next to the ffmpeg log holds the WAV that was handed over for compression,
    // as the channel and size checks show.
    const std::string input = read_text(box.root() / "ffmpeg.log.input");
    ASSERT_GE(input.size(), kWavHeaderSize);
    EXPECT_EQ(read_u16_le(input, 22), 2u);
    // A 250 ms lead-in at 22050 Hz is 5512 whole frames; adding the 200 source frames gives 4 ×
    // 5712 = 22848 bytes.
    EXPECT_EQ(read_u32_le(input, 40), 4u * (250 * 22050 / 1000 + 200));
    EXPECT_TRUE(temp_leftovers().empty());
    EXPECT_TRUE(fs::exists(box.speech_dir() / kLastWavName));  // read, never removed here
  }
}

// The remembered text differs from the text asked for, so the saved last utterance does not match.
// The engine must be run, and the new text appears on its standard input.
TEST_F(ExportTest, TheTextAskedForIsSavedEvenAfterSomethingElseWasReadAloud) {
  const fs::path engine = make_engine(box.root());
  env.emplace_back("FAKE_PIPER_LOG", (box.root() / "piper.log").string());
  speech_state().remember_spoken("Hei på deg");
  leave_last_utterance(std::string(400, '\x01'));
  auto saved = export_speech(speech_state(), "noe helt annet", 1.0f, std::nullopt, engine);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_NE(read_text(box.root() / "piper.log.stdin").find("helt annet"), std::string::npos);
  // Made afresh, so with the longer lead-in of a new run.
  const std::string input = read_text(box.root() / "ffmpeg.log.input");
  ASSERT_GT(input.size(), kWavHeaderSize);
  EXPECT_NE(read_u32_le(input, 40), 4u * (250 * 22050 / 1000 + 200));
}

// What speaking uses without an engine voice is what saving uses: the system voice, also
// after a stop has deleted the last utterance's audio.
TEST_F(ExportTest, SavesWithTheSystemVoiceWhenNoEngineVoiceIsInstalled) {
  // Each pass deletes the last utterance and names voice "no" with no engine installed. Blank text
  // falls back to the remembered text, and new text is spoken as given; both go through the system
  // voice.
  speech_state().remember_spoken("Hei på deg");
  for (const char* asked : {"", "Dette er en prøve"}) {
    SCOPED_TRACE(asked);
    fs::remove(box.speech_dir() / kLastWavName);
    auto saved = export_speech(speech_state(), asked, 1.0f, std::string("no"), box.root() / "no-engine");
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(saved.value().ends_with(".m4a")) << saved.value();
    const std::string input = read_text(box.root() / "ffmpeg.log.input");
    // Half a second of two-channel 16-bit audio at 22050 Hz is 11025 frames of 4 bytes, or 44100
    // bytes after the header.
    ASSERT_GT(input.size(), kWavHeaderSize + 4 * 22050 / 2) << "half a second of speech at least";
    EXPECT_EQ(read_u16_le(input, 22), 2u);
    EXPECT_TRUE(temp_leftovers().empty());
  }
}

TEST_F(ExportTest, SynthesisesTheLastSpokenTextWhenNoUtteranceIsLeft) {
  const fs::path engine = make_engine(box.root());
  env.emplace_back("FAKE_PIPER_LOG", (box.root() / "piper.log").string());
  leave_last_utterance(std::string(150, '\x01'));  // 200 bytes or less is not reused
  speech_state().remember_spoken("Hei på deg");
  // The voice " NB " has padding and upper case, yet the engine log below shows it still selects
  // the built-in model file.
  auto saved = export_speech(speech_state(), " ", 1.0f, std::string(" NB "), engine);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(saved.value().ends_with(".m4a"));
  EXPECT_NE(read_text(box.root() / "piper.log.stdin").find("Hei"), std::string::npos);
  EXPECT_NE(read_text(box.root() / "piper.log").find("arg=" + (engine / "models" / kBuiltInModelFile).string()),
            std::string::npos);
  const std::string input = read_text(box.root() / "ffmpeg.log.input");
  // 6615 frames are 300 ms at 22050 Hz, so the file must hold more than the lead-in of a fresh
  // run.
  ASSERT_GT(input.size(), kWavHeaderSize + 4 * 6615);
  const std::uint32_t rate = read_u32_le(input, 24);
  // The first 300 ms, at whatever rate the file reports, must be silent in both channels; this is
  // longer than the 250 ms used when reusing.
  for (std::size_t i = 0; i < 2 * (300 * rate / 1000); ++i) ASSERT_EQ(sample_at(input, i), 0) << i;
  EXPECT_TRUE(temp_leftovers().empty());
}

TEST_F(ExportTest, TheTextArgumentIsSpokenWhenNothingWasReadYet) {
  const fs::path engine = make_engine(box.root());
  env.emplace_back("FAKE_PIPER_LOG", (box.root() / "piper.log").string());
  // Nothing has been spoken yet, so the padded argument itself is sent to the engine.
  auto saved = export_speech(speech_state(), "  Dette er en prøve  ", 1.0f, std::nullopt, engine);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_NE(read_text(box.root() / "piper.log.stdin").find("prøve"), std::string::npos);
}

// Three failures keep the stereo WAV in Downloads: the fixture ffmpeg in mode fail, in mode tiny,
// and no ffmpeg at all. In each case no .m4a remains beside the WAV.
TEST_F(ExportTest, KeepsTheWavWhenTheCompressionFails) {
  struct Case {
    const char* mode;  // nullptr: no ffmpeg at all
  };
  speech_state().remember_spoken("ord");
  for (const Case c : {Case{"fail"}, Case{"tiny"}, Case{nullptr}}) {
    leave_last_utterance(std::string(400, '\x01'));
    if (c.mode) ::setenv("FAKE_FFMPEG_MODE", c.mode, 1);
    else fs::remove(bin / "ffmpeg");
    // With no ffmpeg, PATH is cut down to bin plus a missing folder, so no installed ffmpeg is
    // found; ScopedEnv p lasts only for this pass.
    const std::string path = c.mode ? std::getenv("PATH") : bin.string() + ":/nonexistent";
    ScopedEnv p("PATH", path);
    auto saved = export_speech(speech_state(), "ord", 1.0f, std::nullopt, box.root() / "no-engine");
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(saved.value().ends_with(".wav")) << saved.value();
    EXPECT_EQ(read_u16_le(read_text(downloads / saved.value()), 22), 2u);
    std::string stem = saved.value().substr(0, saved.value().size() - 4);
    EXPECT_FALSE(fs::exists(downloads / (stem + ".m4a"))) << (c.mode ? c.mode : "none");
    EXPECT_TRUE(temp_leftovers().empty());
    ::unsetenv("FAKE_FFMPEG_MODE");
  }
}

TEST_F(ExportTest, FailsWithTheSystemsTexts) {
  // Blank text with nothing remembered fails with kNothingToSave before any voice is tried.
  EXPECT_EQ(export_speech(speech_state(), " \t\n", 1.0f, std::nullopt, box.root()).error(), kNothingToSave);
  const fs::path engine = make_engine(box.root());
  {
    // Nothing to reuse, and neither voice can speak: no engine or one that writes nothing, and
    // no system voice on the PATH.
    ScopedEnv path("PATH", bin.string() + ":/nonexistent");
    EXPECT_EQ(export_speech(speech_state(), "ord", 1.0f, std::nullopt, box.root() / "no-engine").error(), kCannotMakeAudio);
    ScopedEnv mode("FAKE_PIPER_MODE", "silent");
    EXPECT_EQ(export_speech(speech_state(), "ord", 1.0f, std::nullopt, engine).error(), kCannotMakeAudio);
  }
  // No download folder: it is not created.
  fs::remove_all(downloads);
  speech_state().remember_spoken("ord");
  leave_last_utterance(std::string(400, '\x01'));
  // A reusable utterance is present, yet without the download folder the export still fails with
  // kCannotMakeAudio and leaves no temp files.
  EXPECT_EQ(export_speech(speech_state(), "ord", 1.0f, std::nullopt, engine).error(), kCannotMakeAudio);
  EXPECT_FALSE(fs::exists(downloads));
  EXPECT_TRUE(temp_leftovers().empty());
}

TEST_F(ExportTest, GoesToTheDesktopsDownloadFolderEvenWithQuotesInItsName) {
  const fs::path norwegian = home / "Nedlastinger til Ola's \u2019mappe\u2019";
  fs::create_directories(norwegian);
  // The download folder is read from user-dirs.dirs under XDG_CONFIG_HOME, with $HOME expanded.
  // The folder name holds a straight apostrophe and curly quotes.
  put(box.root() / "config" / "user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Skrivebord\"\n"
             "XDG_DOWNLOAD_DIR=\"$HOME/Nedlastinger til Ola's \u2019mappe\u2019\"\n");
  speech_state().remember_spoken("ord");
  leave_last_utterance(std::string(400, '\x01'));
  auto saved = export_speech(speech_state(), "ord", 1.0f, std::nullopt, box.root());
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(fs::exists(norwegian / saved.value()));
  // The ffmpeg log must show the output path as one whole argument, quotes included.
  EXPECT_NE(read_text(box.root() / "ffmpeg.log").find("arg=" + (norwegian / saved.value()).string()),
            std::string::npos);
}

// The real encoder, installed by the test set-up: the file must be AAC in two channels.
TEST_F(ExportTest, RealFfmpegWritesTwoChannelAac) {
  ASSERT_TRUE(fs::exists("/usr/bin/ffmpeg") && fs::exists("/usr/bin/ffprobe"))
      << "ffmpeg belongs to the test set-up (scripts/deps/speech.apt)";
  // Limiting PATH to /usr/bin:/bin leaves out the fixture bin, so the installed ffmpeg does the
  // encoding.
  ScopedEnv p("PATH", std::string("/usr/bin:/bin"));
  ProcessSpec speak;
  // espeak-ng writes the last utterance directly, so the export reuses real speech instead of
  // running an engine.
  speak.argv = {"espeak-ng", "-v", "nb", "-w", (box.speech_dir() / kLastWavName).string(), "Hei, dette er en prøve."};
  ASSERT_TRUE(system_process_runner().run(speak).ok());
  auto saved = export_speech(speech_state(), "Hei, dette er en prøve.", 1.0f, std::nullopt, box.root());
  ASSERT_TRUE(saved.ok()) << saved.error();
  ASSERT_TRUE(saved.value().ends_with(".m4a")) << saved.value();
  ProcessSpec probe;
  // With default=nw=1, ffprobe prints plain key=value lines with no section wrappers, which makes
  // the exact comparison below possible.
  probe.argv = {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels", "-of", "default=nw=1",
                (downloads / saved.value()).string()};
  probe.capture_stdout = true;
  auto r = system_process_runner().run(probe);
  ASSERT_TRUE(r.ok() && r.value().success());
  EXPECT_EQ(r.value().out, "codec_name=aac\nchannels=2\n");
}

}  // namespace
}  // namespace lumora::tts
