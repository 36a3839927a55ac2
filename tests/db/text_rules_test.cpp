// The lexicon's text rules that need no database: whole-word matching, the JSON columns
// and the bilingual search patterns.
#include <gtest/gtest.h>

#include "db/bilingual.h"
#include "db/fulltext.h"
#include "db/lookup.h"

namespace lumora::db {
namespace {

struct WordCase {
  const char* text;
  const char* word;
  bool expected;
};

TEST(TextHasWord, MatchesWholeTokensAndLongPrefixes) {
  const WordCase cases[] = {
      {"Vi gikk på ski i går.", "ski", true},
      {"Han har god skikk.", "ski", false},  // three bytes: whole word only
      {"Skogen er stor.", "skog", true},     // longer than three bytes: prefix
      {"en skog-tur", "skog", true},
      {"en skog-tur", "skog-tur", true},
      {"Et stort sykehus.", "hus", false},
      {"Et stort sykehus.", "sykehus", true},
      {"god dag", "god dag", false},
      {"vitamin b12", "b12", false},
      {"vitamin b12", "b", true},
      {"[\"løpe\",\"springe\"]", "løpe", true},  // JSON punctuation separates words
      {"ØYA ligger der", "øya", true},          // the text is lower-cased in full
      {"STRASSE", "strasse", true},
      {"", "ab", false},
      {"ab", "ab", true},
      {"abc", "ab", false},
      {"x·y", "x", true},  // U+00B7 is not alphabetic
      {"ªb", "ªb", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.word);
    EXPECT_EQ(text_has_word(c.text, c.word), c.expected);
  }
}

TEST(ParseTextList, AcceptsExactlyAnArrayOfTexts) {
  EXPECT_EQ(parse_text_list(R"(["a", "b"])"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(parse_text_list("  [\"a\"]\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(parse_text_list("[]"), std::vector<std::string>{});
  for (const char* bad : {"", "[", R"(["a", 1])", R"(["a"] x)", R"({"a":"b"})", "\"a\"", "null", R"(["a"][])",
                          R"([["a"]])", R"(["a",])"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(parse_text_list(bad).empty());
  }
}

TEST(ParseConjugations, ReadsItemsAndRejectsAnyOtherShape) {
  const auto items = parse_conjugations(
      R"(  [{"label":"I","form":"go","transliteration":null},{"label":"he","form":"goes"},)"
      R"({"label":"ich","form":"gehe","transliteration":"ge-e","extra":1}])");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label, "I");
  EXPECT_EQ(items[0].form, "go");
  EXPECT_FALSE(items[0].transliteration);
  EXPECT_FALSE(items[1].transliteration);
  EXPECT_EQ(items[2].transliteration, "ge-e");

  for (const char* bad : {"", "{}", "null", "[1]", R"([{"form":"go"}])", R"([{"label":"I"}])",
                          R"([{"label":1,"form":"go"}])", R"([{"label":"I","form":"go","transliteration":2}])",
                          R"([{"label":"I","form":"go"}] ,)", "[{]"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(parse_conjugations(bad).empty());
  }
}

TEST(BilingualPatterns, CapitaliseTheFirstCharacterInFull) {
  const auto hus = bilingual_patterns("hus");
  EXPECT_EQ(hus.prefix, "hus%");
  EXPECT_EQ(hus.capitalised, "Hus%");
  EXPECT_EQ(hus.contains, "%hus%");
  EXPECT_EQ(bilingual_patterns("ßtraße").capitalised, "SStraße%");
  EXPECT_EQ(bilingual_patterns("øl").capitalised, "Øl%");
  const auto blank = bilingual_patterns("");
  EXPECT_EQ(blank.prefix, "%");
  EXPECT_EQ(blank.capitalised, "%");
  EXPECT_EQ(blank.contains, "%%");
}

}  // namespace
}  // namespace lumora::db
