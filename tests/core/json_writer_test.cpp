/*
 * Pins down the exact JSON text the writer and the record serializers produce. `json_quote` and
 * `JsonWriter::f32` are checked value by value. A `JsonWriter` is driven by `begin_*`/`end_*`,
 * `key` and value calls in document order, and `str()` returns the text built up so far. The
 * `to_json` overloads are compared against golden strings: every key appears in a fixed order,
 * with `null` for an absent optional or a non-finite float. The last test parses an output with
 * nlohmann::json to show that the escaped text reads back as the original string.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json_writer.h"
#include "core/records.h"

namespace lumora {
namespace {

TEST(JsonWriter, EscapesOnlyQuoteBackslashAndControlCharacters) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"sa \"hei\"", R"("sa \"hei\"")"},
      {"a\\b", R"("a\\b")"},
      {"linje1\nlinje2\r\t", R"("linje1\nlinje2\r\t")"},
      {"\b\f", R"("\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"blåbærsyltetøy/æ", R"("blåbærsyltetøy/æ")"},
      {"\x7f", "\"\x7f\""},
      // Broken UTF-8 becomes U+FFFD, so the page can always parse the answer.
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
      {"\xC3", "\"\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"😀", "\"😀\""},
  };
  // Streaming `c.in` names the failing input in the test output.
  for (const auto& c : cases) EXPECT_EQ(json_quote(c.in), c.out) << c.in;
}

// Digits are chosen for a float, not a double. For example, 1/3 prints as 0.33333334 rather than
// the longer double expansion. Whole values print with no `.0`, the largest float switches to
// exponent form, and NaN and both infinities become `null` because JSON has no literal for them.
TEST(JsonWriter, FloatsUseTheShortestFormThatReadsBackAsTheSameFloat) {
  struct Case {
    float in;
    const char* out;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    // A fresh writer per case keeps `str()` to the single value under test.
    JsonWriter w;
    w.f32(c.in);
    EXPECT_EQ(w.str(), c.out);
  }
}

// The output has no whitespace. A comma goes between siblings even after an empty `{}` or `[]`,
// and `key` writes the colon so the next value follows directly.
TEST(JsonWriter, NestedContainersAreCompact) {
  JsonWriter w;
  w.begin_object();
  w.key("a");
  w.begin_array();
  w.u64(1);
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.null();
  w.end_array();
  w.key("b");
  w.i64(-7);
  w.end_object();
  EXPECT_EQ(w.str(), R"({"a":[1,{},[],null],"b":-7})");
}

// Golden forms of every record: all keys, in order, nulls written, nothing skipped.
TEST(Records, PredictionItem) {
  // The brace initializer follows the field order, which matches the key order in the golden
  // string.
  PredictionItem p{"skole", "nob", "substantiv", "1. sted for undervisning", "Lydlikhet", 0.75f};
  EXPECT_EQ(to_json(p),
            R"({"word":"skole","language":"nob","wordClass":"substantiv","definition":"1. sted for undervisning","matchReason":"Lydlikhet","score":0.75})");
  // The same record with a NaN score must still be valid JSON, so only `score` turns to `null`.
  p.score = std::nanf("");
  EXPECT_EQ(to_json(p),
            R"({"word":"skole","language":"nob","wordClass":"substantiv","definition":"1. sted for undervisning","matchReason":"Lydlikhet","score":null})");
}

// `gender` and `dyslexiaNote` are never set and come out as `null`. The empty `antonyms` is
// written as `[]`. In the output `synonyms` comes before `antonyms`, whatever order they are
// assigned in. Each cross reference writes its optional note as `null` or as a string.
TEST(Records, LexiconEntryWithoutGenderOrTip) {
  LexiconEntry e;
  e.id = 42;
  e.word = "kjøre";
  e.norm_word = "kjore";
  e.phonetic_key = "XJORE";
  e.language = "nob";
  e.word_class = "verb";
  e.frequency_rank = 310;
  e.definition = "1. føre et kjøretøy";
  e.examples = {"Hun kjører bil."};
  e.antonyms = {};
  e.synonyms = {"føre"};
  e.cross_refs = {{"køyre", "nno", std::nullopt}, {"kjøra", "nob", std::string("a-infinitiv")}};
  e.inflections = {{"kjøre", "inf"}, {"kjører", "pres"}};
  EXPECT_EQ(to_json(e),
            R"({"id":42,"word":"kjøre","normWord":"kjore","phoneticKey":"XJORE","language":"nob","wordClass":"verb","gender":null,"frequencyRank":310,"definition":"1. føre et kjøretøy","examples":["Hun kjører bil."],"synonyms":["føre"],"antonyms":[],"crossRefs":[{"word":"køyre","language":"nno","note":null},{"word":"kjøra","language":"nob","note":"a-infinitiv"}],"dyslexiaNote":null,"inflections":[{"form":"kjøre","tag":"inf"},{"form":"kjører","tag":"pres"}]})");
}

// Unset optional strings become `null`, and an empty conjugation list stays `[]` rather than being
// left out.
TEST(Records, BilingualEntryWithoutConjugations) {
  BilingualEntry b;
  b.source_word = "hus";
  b.source_lang = "no";
  b.target_lang = "de";
  b.translation = "Haus";
  b.usage_note = "flertall: die Häuser";
  EXPECT_EQ(to_json(b),
            R"({"sourceWord":"hus","sourceLang":"no","targetLang":"de","translation":"Haus","transliteration":null,"wordClass":null,"exampleSource":null,"exampleTarget":null,"usageNote":"flertall: die Häuser","conjugations":[]})");
  // Only the conjugation fragment is checked here, since the rest of the record is covered by the
  // golden string above.
  b.conjugations = {{"ich", "gehe", std::nullopt}};
  EXPECT_NE(to_json(b).find(R"("conjugations":[{"label":"ich","form":"gehe","transliteration":null}])"),
            std::string::npos);
}

TEST(Records, SmallRecords) {
  EXPECT_EQ(to_json(PiiScrubResult{"[E-POST]", 1, 2, 3, true}),
            R"({"sanitizedText":"[E-POST]","redactedFnrCount":1,"redactedEmailCount":2,"redactedPhoneCount":3,"gdprCompliant":true})");
  EXPECT_EQ(to_json(VoicePack{"de", "Tysk", "de_DE-thorsten-medium", 63, false, "Piper"}),
            R"({"lang":"de","label":"Tysk","modelName":"de_DE-thorsten-medium","sizeMb":63,"installed":false,"engineLabel":"Piper"})");
  EXPECT_EQ(to_json(DictationStartResult{true, true, false, "Lytter"}),
            R"({"recording":true,"modelReady":true,"installingFirstTime":false,"message":"Lytter"})");
  EXPECT_EQ(to_json(SpeechPlaybackState{true, false}), R"({"active":true,"paused":false})");
  EXPECT_EQ(to_json(ExamStatus{true, false, true, true, "Eksamensmodus aktiv"}),
            R"({"active":true,"sebDetected":false,"manualLock":true,"networkTerminated":true,"statusLabel":"Eksamensmodus aktiv"})");
}

// `active_index` is optional. Absent gives `null`, while a present 0 must stay 0 and not be
// treated as missing.
TEST(Records, LiveTypingStateActiveIndexIsNullWhenNoneChosen) {
  LiveTypingState s{true, true, "hei", 3, std::nullopt, 17};
  EXPECT_EQ(to_json(s),
            R"({"enabled":true,"trusted":true,"currentWord":"hei","replaceChars":3,"activeIndex":null,"seq":17})");
  s.active_index = 0;
  EXPECT_NE(to_json(s).find(R"("activeIndex":0,)"), std::string::npos);
}

TEST(Records, UpdateStatus) {
  UpdateStatus u{"1.2.76", "1.2.80", true, false, std::nullopt, std::string("Rettelser"), std::nullopt, false};
  EXPECT_EQ(to_json(u),
            R"({"currentVersion":"1.2.76","latestVersion":"1.2.80","updateAvailable":true,"readyToInstall":false,"stagedVersion":null,"releaseNotes":"Rettelser","downloadUrl":null,"isPortable":false})");
}

// An empty vector gives `[]` and an empty optional gives `null`. A default `LexiconEntry` holding
// quote, backslash, newline and a control byte must parse back to the same text. It has 15
// top-level keys, from `id` through `inflections`.
TEST(Records, EmptyListsAreArraysAndEveryOutputParses) {
  EXPECT_EQ(to_json(std::vector<PredictionItem>{}), "[]");
  EXPECT_EQ(to_json(std::optional<LexiconEntry>{}), "null");
  LexiconEntry e;
  e.definition = "a\"b\\c\n\x01";
  auto parsed = nlohmann::json::parse(to_json(e));
  EXPECT_EQ(parsed["definition"], "a\"b\\c\n\x01");
  EXPECT_EQ(parsed.size(), 15u);
}

}  // namespace
}  // namespace lumora
