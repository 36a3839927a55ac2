/*
 * Tests `search_fulltext` on a small fixed lexicon: which articles a query finds, their order and
 * cap, the JSON of a hit, and the errors for a missing or broken file. `lexicon()` builds the
 * fixture once for all tests. `words()` reduces each hit to word/language for comparison.
 */
#include <gtest/gtest.h>

#include "db/commands.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"
#include "lexicon_damage.h"
#include "core/json_writer.h"

namespace lumora::db {
namespace {

using testing::FixtureLexicon;
using testing::Lemma;

// Ranks 1 to 12 set the order of the hand-written articles. The thirteen "vei" articles (ranks
// 100–112) are one more than the 12 hits a search returns. The update statements choose rows by
// lemma_id to give one article an example, one a synonym list and one a blob synonyms value.
const FixtureLexicon& lexicon() {
  static const FixtureLexicon fx = [] {
    std::vector<Lemma> lemmata = {
        {.word = "fjell", .frequency_rank = 1, .definition = "1. Vi gikk på ski i fjellet."},
        {.word = "vane", .frequency_rank = 2, .definition = "1. god skikk"},
        {.word = "tre", .frequency_rank = 3, .definition = "1. vokser i skogen"},
        {.word = "sti", .frequency_rank = 4, .definition = "1. en skog-tur"},
        {.word = "lege", .frequency_rank = 5, .definition = "1. jobber på sykehus"},
        {.word = "vitamin", .frequency_rank = 6, .definition = "1. som b12"},
        {.word = "hilsen", .frequency_rank = 7, .definition = "1. god dag"},
        {.word = "øy", .frequency_rank = 8, .definition = "1. land omgitt av vann, ø"},
        {.word = "vann", .language = "nno", .frequency_rank = 9, .definition = "1. finst på ei ø"},
        {.word = "fjell", .frequency_rank = 10, .definition = "1. stort berg, ski"},
        {.word = "bolig", .frequency_rank = 11, .definition = "1. der en bor"},
        {.word = "hage", .frequency_rank = 12, .definition = "1. Ærlig talt"},
    };
    // Thirteen articles that mention "vei", rarer the later.
    for (int i = 0; i < 13; ++i)
      lemmata.push_back({.word = "vei" + std::string(1, static_cast<char>('a' + i)),
                         .frequency_rank = 100 + i,
                         .definition = "1. en vei"});
    return FixtureLexicon(lemmata,
                          "UPDATE definitions SET examples = '[\"Han kom fra skiløypa.\"]' WHERE lemma_id = 2;"
                          "UPDATE definitions SET synonyms = '[\"hus\",\"heim\"]' WHERE lemma_id = 11;"
                          "UPDATE definitions SET synonyms = X'5B5D' WHERE lemma_id = 1;");
  }();
  return fx;
}

// On an error it records a failure and returns an empty list, so the case comparison fails too.
std::vector<std::string> words(const std::string& query, std::optional<std::string> language = std::nullopt) {
  auto r = search_fulltext(lexicon().path(), query, language);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  std::vector<std::string> out;
  if (r.ok())
    for (const auto& hit : r.value()) out.push_back(hit.word + "/" + hit.language);
  return out;
}

// Queries are trimmed and lowercased; hits come in rank order, one per word/language pair. For
// "vei", "veim" at rank 112 is the thirteenth and is left out.
TEST(SearchFulltext, FindsWholeWordsAndLongPrefixesInArticles) {
  using V = std::vector<std::string>;
  struct Case {
    const char* query;
    std::optional<std::string> language;
    V expected;
  } cases[] = {
      // "fjell" twice in Bokmål gives one hit; "skikk" and "skiløypa" do not hold the word "ski".
      {"ski", std::nullopt, {"fjell/nob"}},
      {" SKOG ", std::nullopt, {"tre/nob", "sti/nob"}},
      {"hus", std::nullopt, {"bolig/nob"}},  // a synonym, not "sykehus"
      {"god dag", std::nullopt, {}},
      {"b12", std::nullopt, {}},
      {"ø", std::nullopt, {"øy/nob", "vann/nno"}},
      {"ø", "nno", {"vann/nno"}},
      {"ø", "all", {"øy/nob", "vann/nno"}},
      {"ærlig", std::nullopt, {}},  // SQLite's lower() leaves "Æ"
      {"vei", std::nullopt, {"veia/nob", "veib/nob", "veic/nob", "veid/nob", "veie/nob", "veif/nob", "veig/nob",
                              "veih/nob", "veii/nob", "veij/nob", "veik/nob", "veil/nob"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(words(c.query, c.language), c.expected);
  }
}

// A hit is serialised with the fixed label "All tekst (artikkel)" and score 9.
TEST(SearchFulltext, AnswersFixedLabelAndScore) {
  auto r = search_fulltext(lexicon().path(), "ski", std::nullopt);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().size(), 1u);
  EXPECT_EQ(to_json(r.value()[0]),
            R"j({"word":"fjell","language":"nob","wordClass":"substantiv","definition":"1. Vi gikk på ski i fjellet.",)j"
            R"j("matchReason":"All tekst (artikkel)","score":9})j");
}

// The path does not exist, so an empty success shows that a query of one byte after trimming
// returns before any file is opened.
TEST(SearchFulltext, OneByteQueryNeverTouchesTheLexicon) {
  testing::TempDir empty;
  auto r = search_fulltext(empty.path() / "lumora_seed.db", " a ", std::nullopt);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().empty());
}

// A NUL ends the index's query text; such a query is no sign of a damaged lexicon.
TEST(SearchFulltext, ANulInTheQueryIsNoDamage) {
  // Each string is built with an explicit length, so it keeps its embedded NUL bytes.
  for (const std::string q : {std::string("ski\0fjell", 9), std::string("fj\0", 3), std::string("\0\0\0\0", 4)}) {
    auto r = search_fulltext(lexicon().path(), q, std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.value().empty());
  }
}

// A missing file gives `missing_lexicon_text` for that path. A lexicon without the definitions
// table gives `kDamagedPrefix` followed by SQLite's message.
TEST(SearchFulltext, ReportsAMissingOrBrokenLexicon) {
  testing::TempDir empty;
  auto missing = search_fulltext(empty.path() / "lumora_seed.db", "ski", std::nullopt);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), missing_lexicon_text(empty.path() / "lumora_seed.db"));

  FixtureLexicon fx("");
  testing::exec_sql(fx.path(), "DROP TABLE definitions;");
  auto broken = search_fulltext(fx.path(), "ski", std::nullopt);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), std::string(kDamagedPrefix) + "no such table: definitions");
}

}  // namespace
}  // namespace lumora::db
