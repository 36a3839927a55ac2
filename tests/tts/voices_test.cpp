/*
 * Tests the text-to-speech helpers with fixed inputs. They cover which model file a language code
 * maps to, the system voice and its rate, the Piper length and silence values, word counting and
 * where the Piper folder is found. Only the model-path and folder tests touch the disk, and both
 * stay inside a temporary folder.
 */
#include "tts/voices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/paths.h"
#include "support.h"
#include "tts/speaking.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

TEST(VoiceModelPath, OnlyTableCodesBecomeFileNames) {
  TempDir dir;
  // Points XDG_DATA_HOME into the temporary folder for this test, so the downloaded model written
  // below stays there.
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
  const fs::path engine = dir.path() / "engine";
  const fs::path builtin = engine / "models" / "no_NO-talesyntese-medium.onnx";
  // Empty, unknown, upper-case, three-letter and path-like codes all give the built-in model, so
  // none of them is ever turned into a file name.
  for (const char* code : {"", "no", "nb", "nn", "nob", "nno", "all", "EN", "eng", "xx", "../../etc/passwd", "so"}) {
    EXPECT_EQ(voice_model_path(engine, code), builtin) << code;
  }
  EXPECT_EQ(voice_model_path(engine, "en"), engine / "models" / "en_model.onnx");
  const fs::path downloaded = paths::app_data_dir() / "models" / "en_model.onnx";
  fs::create_directories(downloaded.parent_path());
  std::ofstream(downloaded) << "x";
  // Once a downloaded copy exists in the app data folder, it wins over the engine's own models
  // folder. "de" has no downloaded copy and still points into the engine.
  EXPECT_EQ(voice_model_path(engine, "en"), downloaded);
  EXPECT_EQ(voice_model_path(engine, "de"), engine / "models" / "de_model.onnx");
}

TEST(SystemVoice, MatchesTheLanguageAndDefaultsToBokmaal) {
  EXPECT_EQ(system_voice_for("no"), "nb");
  EXPECT_EQ(system_voice_for("en"), "en-us");
  EXPECT_EQ(system_voice_for("pt"), "pt-br");
  EXPECT_EQ(system_voice_for("xx"), "nb");
  EXPECT_EQ(system_voice_for("-v"), "nb");
}

TEST(PiperRateParameters, FollowTheFormulasInSinglePrecision) {
  struct Case {
    float rate;
    std::size_t words;
    const char* length;
    const char* silence;
  };
  // Values are compared as text with two decimals. Rates 0.1 and 0.5 give the same pair, and so do
  // 2.0 and 3.0, so the rate is limited before the formulas are applied. At rate 1.0, one word and
  // two words also give the same pair.
  const Case cases[] = {
      {1.0f, 3, "1.25", "0.62"}, {1.0f, 2, "1.10", "0.42"}, {1.0f, 1, "1.10", "0.42"},
      {0.5f, 10, "1.85", "0.90"}, {2.0f, 10, "0.71", "0.40"}, {0.95f, 10, "1.30", "0.64"},
      {3.0f, 10, "0.71", "0.40"}, {0.1f, 10, "1.85", "0.90"}, {2.0f, 1, "0.68", "0.27"},
  };
  for (const Case& c : cases) {
    const PiperRate p = piper_rate_parameters(c.rate, c.words);
    EXPECT_EQ(p.length_scale, c.length) << c.rate << " " << c.words;
    EXPECT_EQ(p.sentence_silence, c.silence) << c.rate << " " << c.words;
  }
}

TEST(SystemVoiceRate, TruncatesTowardZeroFromTheUnclampedRate) {
  // The table fits ten steps per unit away from 1.0, truncated and then held to -10..10. For
  // example, 1.35 gives 3.5 and becomes 3, 0.65 gives -3, 0.1 gives -9 and -5.0 is held at -10.
  const std::pair<float, int> cases[] = {{1.35f, 3}, {0.65f, -3}, {0.95f, 0}, {2.0f, 10},
                                         {3.0f, 10}, {0.1f, -9}, {-5.0f, -10}, {1.0f, 0}};
  for (auto [rate, expected] : cases) EXPECT_EQ(system_voice_rate(rate), expected) << rate;
  EXPECT_EQ(espeak_words_per_minute(0), 175);
  EXPECT_EQ(espeak_words_per_minute(10), 450);
  EXPECT_EQ(espeak_words_per_minute(-10), 80);
  EXPECT_LT(espeak_words_per_minute(-3), 175);
  EXPECT_GT(espeak_words_per_minute(3), 175);
}

TEST(CountWords, CountsRunsBetweenWhiteSpace) {
  EXPECT_EQ(count_words(""), 0u);
  // The no-break space counts as white space, and a lone punctuation mark counts as a word.
  EXPECT_EQ(count_words("  en\u00A0to\ttre  "), 3u);
  EXPECT_EQ(count_words("."), 1u);
}

TEST(ResolvePiperDir, TakesTheFirstFolderThatExistsElseTheFirst) {
  TempDir dir;
  const fs::path res = dir.path();
  EXPECT_EQ(resolve_piper_dir(res), res / "resources" / "piper");
  fs::create_directories(res / "piper");
  // When only piper exists it is chosen; once resources/piper also exists, that one wins because
  // it comes first in the search order.
  EXPECT_EQ(resolve_piper_dir(res), res / "piper");
  fs::create_directories(res / "resources" / "piper");
  EXPECT_EQ(resolve_piper_dir(res), res / "resources" / "piper");
}

}  // namespace
}  // namespace lumora::tts
