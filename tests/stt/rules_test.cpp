// Dictation's pure rules: language codes, the transcript filter, spoken punctuation, the
// recording's sound check and the model's format check.

#include <gtest/gtest.h>

#include <cstdint>

#include "stt/dictation.h"
#include "stt/model_format.h"

namespace lumora::stt {
namespace {

// Codes are trimmed and matched without regard to case ("ENG " → "en"), and three-letter forms map
// to two-letter ones. The Norwegian forms, a missing or empty code, unlisted languages and
// option-like text such as "-f" all give "no".
TEST(WhisperLanguage, MapsThePagesCodes) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::string("ENG "), "en"}, {std::string("en"), "en"},  {std::string("deu"), "de"},
      {std::string("ger"), "de"},  {std::string("fre"), "fr"}, {std::string("per"), "fa"},
      {std::string("som"), "so"},  {std::string("so"), "so"},  {std::string("lit"), "lt"},
      {std::string("nb"), "no"},   {std::string("nn"), "no"},  {std::string("nob"), "no"},
      {std::nullopt, "no"},        {std::string(""), "no"},    {std::string("sv"), "no"},
      {std::string("ku"), "no"},   {std::string("-f"), "no"},
  };
  for (const auto& [lang, code] : cases) EXPECT_EQ(whisper_language(lang), code) << lang.value_or("(none)");
}

// Log-prefixed lines and lines holding bracketed or parenthesised noise are dropped whole, even
// when the noise sits among words. Carriage returns go, the remaining lines are trimmed and joined
// with single spaces, and an invalid byte becomes U+FFFD.
TEST(TranscriptText, DropsLogAndNoiseLines) {
  struct Case {
    const char* out;
    const char* text;
  };
  const Case cases[] = {
      {"whisper_init: x\nsystem_info: y\nread_audio_data: z\n  Hei der  \n\n", "Hei der"},
      {"[BLANK_AUDIO]\n  [BLANK_AUDIO]  \n", ""},
      {"(musikk)\nen [Musikk] linje\nto\r\n", "to"},
      {"første\nandre\n", "første andre"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(transcript_text(c.out), c.text) << c.out;
}

// Only whole, lower-case spoken words turn into marks; "Punktum" stays as written. A mark already
// present after the word is kept once, spaces before marks are removed, and two "ny linje" make
// the same blank line as "nytt avsnitt".
TEST(TranscriptText, TurnsSpokenPunctuationIntoMarks) {
  struct Case {
    const char* said;
    const char* written;
  };
  const Case cases[] = {
      {"hei komma hvordan går det spørsmålstegn", "hei, hvordan går det?"},
      {"første linje ny linje andre linje", "første linje\nandre linje"},
      {"en nytt avsnitt to", "en\n\nto"},
      {"Det er fint punktum.", "Det er fint."},
      {"Det er fint Punktum", "Det er fint Punktum"},
      {"komma hei", ", hei"},
      {"stopp utropstegn", "stopp!"},
      {"liste kolon epler semikolon pærer", "liste: epler; pærer"},
      {"en komma, to", "en, to"},
      // Whole words only.
      {"skriv kommando i kolonne to", "skriv kommando i kolonne to"},
      {"punktumet og kommaet", "punktumet og kommaet"},
      {"semikolon", ";"},
      {"a ny linje ny linje b", "a\n\nb"},
      {"hei , der .", "hei, der."},
  };
  for (const Case& c : cases) EXPECT_EQ(transcript_text(c.said), c.written) << c.said;
}

// Places one little-endian sample at byte 44 + 2 × at_sample when both bytes fit. At sample 200
// that is byte 444, so a 513-byte buffer holds it; -251 is stored as 0x05, 0xFF.
std::string recording(std::size_t total_bytes, std::int16_t loud, std::size_t at_sample) {
  std::string b(total_bytes, '\0');
  const std::size_t i = 44 + 2 * at_sample;
  if (i + 1 < b.size()) {
    const auto u = static_cast<std::uint16_t>(loud);
    b[i] = static_cast<char>(u & 0xFF);
    b[i + 1] = static_cast<char>(u >> 8);
  }
  return b;
}

// A 512-byte recording fails even at 30000. At 513 bytes a magnitude of 251 passes in either sign
// and 250 fails. -32768 passes, and 100000 bytes of zeros fail.
TEST(RecordingHasSound, NeedsMoreThan512BytesAndOneSampleOf251) {
  struct Case {
    std::size_t size;
    std::int16_t loud;
    bool usable;
  };
  const Case cases[] = {
      {512, 30000, false}, {513, 251, true}, {513, -251, true}, {513, 250, false},
      {513, -250, false},  {4000, -32768, true}, {100000, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(recording_has_sound(recording(c.size, c.loud, 200)), c.usable) << c.size << " " << c.loud;
  // Only the last complete sample counts: an odd trailing byte is not read.
  std::string odd = recording(601, 0, 0);
  odd[600] = '\x7f';
  EXPECT_FALSE(recording_has_sound(odd));
}

// The four bytes must read "lmgg" in file order, and three bytes are too few.
TEST(ModelFormat, WantsTheGgmlMagicAsItLiesInTheFile) {
  EXPECT_TRUE(looks_like_ggml("lmgg\x01", 5));
  EXPECT_FALSE(looks_like_ggml("ggml", 4));  // the magic read big-endian
  EXPECT_FALSE(looks_like_ggml("lmg", 3));
}

}  // namespace
}  // namespace lumora::stt
