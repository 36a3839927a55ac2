/*
 * Exercises predict_words against small fixture lexicons: the empty query, failures on a missing
 * file or table, the cascade of match labels with their scores, and sorting with a cap of twelve.
 * It also covers language filtering and per-language duplicates, confusable-word warnings,
 * compound suggestions, skipped unreadable rows and typed wildcards. One test runs the command
 * through the invoke program. The last test checks that a first letter shared by many headwords
 * still yields the most frequent words.
 */
#include "db/predict.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/commands.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"
#include "core/process.h"

using lumora::PredictionItem;
using lumora::db::predict_words;
using lumora::testing::FixtureLexicon;
using lumora::testing::Lemma;
using lumora::testing::TempDir;

namespace {

// Returns the first item whose word and language both match, with language defaulting to "nob", or
// nullptr so that callers can assert that an item is absent.
const PredictionItem* find(const std::vector<PredictionItem>& items, std::string_view word,
                           std::string_view language = "nob") {
  for (const auto& i : items)
    if (i.word == word && i.language == language) return &i;
  return nullptr;
}

// A failed call records a non-fatal failure and yields an empty list, so the calling test keeps
// running and reports its own misses.
std::vector<PredictionItem> predict(const FixtureLexicon& fx, const std::string& q,
                                    std::optional<std::string> lang = std::nullopt) {
  auto r = predict_words(fx.path(), q, lang);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : std::vector<PredictionItem>{};
}

TEST(PredictWords, EmptyQueryNeedsNoDatabase) {
  // The path does not exist, so success here shows that a whitespace-only query is answered as
  // empty before any file is opened.
  auto r = predict_words("/nonexistent/lumora_seed.db", " \t ", std::nullopt);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().empty());
}

TEST(PredictWords, MissingOrEmptyLexiconFailsWithSqliteText) {
  TempDir tmp;
  auto missing = predict_words(tmp.path() / "lumora_seed.db", "bil", std::nullopt);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), lumora::db::missing_lexicon_text(tmp.path() / "lumora_seed.db"));

  // This database holds only an unrelated table, so it opens, but the query then fails with
  // SQLite's own no such table text.
  FixtureLexicon bare("CREATE TABLE other (x);", FixtureLexicon::Schema::Bare);
  auto empty = predict_words(bare.path(), "bil", std::nullopt);
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("no such table"), std::string::npos) << empty.error();
}

// One lexicon where each word earns one label of the cascade.
class CascadeTest : public ::testing::Test {
 protected:
  FixtureLexicon fx_{{
      {.word = "bil", .frequency_rank = 1000, .definition = "1. kjøretøy"},
      {.word = "bilene", .frequency_rank = 70000},
      {.word = "kjøre", .word_class = "verb", .frequency_rank = 7000},
      {.word = "gå", .word_class = "verb", .frequency_rank = 200},
      {.word = "blåbær", .frequency_rank = 3500},
      {.word = "sol", .frequency_rank = 700},
      {.word = "hest", .frequency_rank = 2000},
      {.word = "hundrevis", .word_class = "adverb", .frequency_rank = 900},
  }};
};

TEST_F(CascadeTest, LabelsAndScores) {
  struct Case {
    std::string query, word, label;
    float score;
  };
  // Several scores are written as 10 minus the label's cost minus rank / 35000; for hset -> hest
  // that is 10 - (1.25 + 0.45 × 0.6) - 2000 / 35000 ≈ 8.4229.
  const std::vector<Case> cases = {
      {"bil", "bil", "Eksakt", 9.998f},
      {"BIL", "bil", "Eksakt", 9.998f},
      {"kjore", "kjøre", "Eksakt lyd", 9.58f},                           // main key
      {"sjøre", "kjøre", "Eksakt lyd", 10.0f - 0.42f - 7000.0f / 35000.0f},  // a later key
      {"bil", "bilene", "Prefiks", 7.93f},
      {"ga", "gå", "Vokalvariant", 10.0f - 0.85f - 200.0f / 35000.0f},
      {"bla", "blåbær", "Prefiks (æ/ø/å)", 10.0f - (1.15f + 0.36f) - 0.1f},
      {"solt", "sol", "Lydlikhet", 10.0f - 1.2f - 0.02f},
      {"sult", "sol", "Lydlikhet", 10.0f - 1.45f - 0.02f},
      {"hset", "hest", "Stavemåte", 10.0f - (1.25f + 0.45f * 0.6f) - 2000.0f / 35000.0f},
  };
  for (const auto& c : cases) {
    auto items = predict(fx_, c.query);
    const auto* item = find(items, c.word);
    ASSERT_NE(item, nullptr) << c.query << " -> " << c.word;
    EXPECT_EQ(item->match_reason, c.label) << c.query << " -> " << c.word;
    EXPECT_FLOAT_EQ(item->score, c.score) << c.query << " -> " << c.word;
  }
  // A row that passes no test is dropped.
  EXPECT_EQ(find(predict(fx_, "hset"), "hundrevis"), nullptr);
}

TEST_F(CascadeTest, ItemsCarryRowFieldsAndComeSortedByScore) {
  auto items = predict(fx_, "bil");
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].word, "bil");
  EXPECT_EQ(items[0].word_class, "substantiv");
  EXPECT_EQ(items[0].definition, "1. kjøretøy");
  // Scores never rise down the list, and the first item carries its row's word class and
  // definition, not just the word.
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                             [](const PredictionItem& a, const PredictionItem& b) { return a.score > b.score; }));
}

TEST(PredictWords, SpellingScoreExample) {
  // distance 0.35 (b/d) at rank 2000 scores 8.535
  FixtureLexicon fx({{.word = "sadel", .frequency_rank = 2000}});
  // Traced in the same form as the hset case: 10 - (1.25 + 0.45 × 0.35) - 2000 / 35000 ≈ 8.5354,
  // inside the 0.001 tolerance.
  const auto items = predict(fx, "sabel");
  const auto* item = find(items, "sadel");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->match_reason, "Stavemåte");
  EXPECT_NEAR(item->score, 8.535f, 0.001f);
}

TEST(PredictWords, LanguageFilterAndDuplicates) {
  FixtureLexicon fx({
      {.word = "hus", .language = "nob", .gender = "n", .frequency_rank = 100},
      {.word = "hus", .language = "nno", .gender = "n", .frequency_rank = 150},
      {.word = "hus", .language = "nob", .frequency_rank = 9000, .definition = "1. andre rad"},
  });
  // Three rows give two items, one per word and language; the nob item keeps the rank-100 row, so
  // the rank-9000 row's definition never shows.
  auto both = predict(fx, "hus");
  EXPECT_EQ(std::count_if(both.begin(), both.end(), [](auto& i) { return i.word == "hus"; }), 2);
  ASSERT_NE(find(both, "hus", "nno"), nullptr);
  EXPECT_NE(find(both, "hus", "nob")->definition, "1. andre rad");
  EXPECT_EQ(predict(fx, "hus", "all").size(), 2u);

  auto nno = predict(fx, "hus", "nno");
  ASSERT_EQ(nno.size(), 1u);
  EXPECT_EQ(nno[0].language, "nno");
  // An empty string or an unknown code such as deu matches no row, unlike "all" or no language,
  // which both keep both standards.
  EXPECT_TRUE(predict(fx, "hus", "").empty());
  EXPECT_TRUE(predict(fx, "hus", "deu").empty());
}

TEST(PredictWords, ConfusableWordsWarnAndJoin) {
  FixtureLexicon fx({
      {.word = "og", .word_class = "konjunksjon", .frequency_rank = 10, .definition = "1. binder sammen"},
      {.word = "hvert", .word_class = "determinativ", .frequency_rank = 400, .definition = "1. hver"},
  });
  // "Og" matches its row exactly, so the warning is put before the row's definition with a dash,
  // and the added "å" item follows at 9.75 minus 0.12 for its place in the group.
  auto og = predict(fx, "Og");
  ASSERT_GE(og.size(), 2u);
  EXPECT_EQ(og[0].word, "og");
  EXPECT_EQ(og[0].match_reason, "Eksakt");
  EXPECT_EQ(og[0].definition,
            "Forvekslingsord: «og» binder sammen (du og jeg, lese og skrive) • «å» står kun foran verb i infinitiv "
            "(å lese). — 1. binder sammen");
  EXPECT_EQ(og[1].word, "å");
  EXPECT_EQ(og[1].match_reason, "Forvekslingsord");
  EXPECT_EQ(og[1].word_class, "infinitivsmerke");
  EXPECT_FLOAT_EQ(og[1].score, 9.75f - 0.12f);

  // A lexicon hit that is a confusable word but not exact takes the label.
  const auto vaert = predict(fx, "vært");
  // "vært" has no lexicon row yet scores 9.75 as the typed member of its group; vert at 9.75 -
  // 0.24 shows that each later member loses 0.12 per position, counting hvert even though hvert
  // came from a lexicon row.
  const auto* hvert = find(vaert, "hvert");
  ASSERT_NE(hvert, nullptr);
  EXPECT_EQ(hvert->match_reason, "Forvekslingsord");
  EXPECT_TRUE(hvert->definition.ends_with(" — 1. hver"));
  const auto* own = find(vaert, "vært");
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->score, 9.75f);
  const auto* vert = find(vaert, "vert");
  ASSERT_NE(vert, nullptr);
  EXPECT_FLOAT_EQ(vert->score, 9.75f - 0.24f);  // position counts the skipped "hvert"
}

TEST(PredictWords, EnglishConfusablesWithoutLexiconRows) {
  FixtureLexicon fx({{.word = "bil"}});
  // With language xx no lexicon row passes the filter, yet the English group their, there, they're
  // is still offered, 0.12 apart by position.
  auto items = predict(fx, "their", "xx");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].word, "their");
  EXPECT_EQ(items[1].word, "there");
  EXPECT_EQ(items[2].word, "they're");
  EXPECT_EQ(items[0].language, "en");
  EXPECT_FLOAT_EQ(items[0].score, 9.75f);
  EXPECT_FLOAT_EQ(items[2].score, 9.75f - 0.24f);
}

TEST(PredictWords, CompoundSuggestions) {
  FixtureLexicon fx({
      {.word = "tann", .gender = "f", .frequency_rank = 3000, .definition = "1. del av munnen"},
      {.word = "børste", .gender = "m", .frequency_rank = 4000, .definition = "1. redskap med hår"},
  });
  // Two known parts written apart give the joined word first, as Samskriving at 9.85, with a
  // definition that quotes both parts' definitions.
  auto split = predict(fx, "tann børste");
  ASSERT_FALSE(split.empty());
  EXPECT_EQ(split[0].word, "tannbørste");
  EXPECT_EQ(split[0].match_reason, "Samskriving");
  EXPECT_FLOAT_EQ(split[0].score, 9.85f);
  EXPECT_EQ(split[0].definition, "Sammensatt norsk ord av «tann» (1. del av munnen) og «børste» (1. redskap med hår).");

  // Written together without a headword of its own, the word is offered as Sammensatt ord at 8.35.
  const auto together = predict(fx, "tannbørste");
  const auto* joined = find(together, "tannbørste");
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->match_reason, "Sammensatt ord");
  EXPECT_FLOAT_EQ(joined->score, 8.35f);

  // A strong hit suppresses the compound item for a word written together.
  FixtureLexicon with_word({
      {.word = "tann", .gender = "f", .frequency_rank = 3000},
      {.word = "børste", .gender = "m", .frequency_rank = 4000},
      {.word = "tannbørste", .gender = "m", .frequency_rank = 9000},
  });
  auto items = predict(with_word, "tannbørste");
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.match_reason == "Sammensatt ord"; }), 0);
}

TEST(PredictWords, KeepsTwelveInStableOrder) {
  std::vector<Lemma> rows;
  // Twenty words, bilka to bilkt, share one rank and one label, so all scores tie; the twelve kept
  // must be bilka to bilkl in insertion order.
  for (int i = 0; i < 20; ++i) rows.push_back({.word = "bilk" + std::string(1, static_cast<char>('a' + i)), .frequency_rank = 500});
  FixtureLexicon fx(rows);
  auto items = predict(fx, "bil");
  ASSERT_EQ(items.size(), 12u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].match_reason, "Prefiks");
    EXPECT_EQ(items[i].word, "bilk" + std::string(1, static_cast<char>('a' + i))) << "row order among equal scores";
  }
}

TEST(PredictWords, UnreadableRowsAreSkipped) {
  // The blob in word_class makes bile's row unreadable; the row is left out and bil still comes
  // back, instead of the whole call failing.
  FixtureLexicon fx(lumora::testing::lemma_sql({{.word = "bil"}, {.word = "bile"}}) +
                    "UPDATE lemmata SET word_class = X'00' WHERE word = 'bile';");
  auto items = predict(fx, "bil");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].word, "bil");
}

TEST(PredictWords, TypedWildcardsWidenTheLikeBranches) {
  FixtureLexicon fx({{.word = "bil", .frequency_rank = 100}});
  // The typed % acts as a LIKE wildcard, so bil is reached through a pattern branch even though
  // the query does not begin with b.
  const auto items = predict(fx, "%il");
  const auto* item = find(items, "bil");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->match_reason, "Stavemåte");
}

TEST(PredictWords, AnswersThroughTheRouter) {
  TempDir res;
  FixtureLexicon fx({{.word = "bil", .frequency_rank = 1000, .definition = "1. kjøretøy"}});
  std::filesystem::create_directories(res.path() / "resources");
  std::filesystem::copy_file(fx.path(), res.path() / "resources" / "lumora_seed.db");

  lumora::ProcessSpec desc;
  desc.argv = {LUMORA_INVOKE_PATH, "--resources", res.path().string(), "predict_words", R"({"query":"bil"})"};
  desc.timeout = std::chrono::seconds(20);
  desc.capture_stdout = true;
  desc.cwd = res.path();
  auto out = lumora::system_process_runner().run(desc);
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value().out,
            "ok [{\"word\":\"bil\",\"language\":\"nob\",\"wordClass\":\"substantiv\",\"definition\":\"1. "
            "kjøretøy\",\"matchReason\":\"Eksakt\",\"score\":9.998}]\n");

  // With no seed file under this resource folder, the command prints err and the quoted
  // missing-file text, and must not create the file.
  TempDir empty;
  desc.argv = {LUMORA_INVOKE_PATH, "--resources", empty.path().string(), "predict_words", R"({"query":"bil"})"};
  desc.cwd = empty.path();
  auto missing = lumora::system_process_runner().run(desc);
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.value().out, "err \"" + lumora::db::missing_lexicon_text(empty.path() / "resources" / "lumora_seed.db") +
                                    "\"\n");
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "resources" / "lumora_seed.db"));
}

}  // namespace

namespace {

// A first letter shared by more than a thousand headwords takes the rank-ordered path for its
// branch; the picks must be the most frequent words all the same.
TEST(PredictWords, CommonFirstLetterStillPicksTheMostFrequent) {
  const std::string letters = "abcefghijklmnopqrsuv";  // no "t" or "d": keys must not collapse to "T"
  std::vector<Lemma> rows;
  for (int i = 0; i < 1500; ++i) {
    std::string suffix;
    // Writes i in base 20 with these letters, lowest digit first and with at least one digit, so i
    // = 0 gives "a" and i = 21 gives "bb"; this keeps every word distinct.
    for (int v = i; v > 0 || suffix.empty(); v /= 20) suffix += letters[static_cast<std::size_t>(v % 20)];
    rows.push_back({.word = "t" + suffix, .frequency_rank = 5000 - i});  // later words are more frequent
  }
  FixtureLexicon fx(rows);
  auto t = predict(fx, "t");
  ASSERT_EQ(t.size(), 12u);
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Row 1499 has rank 3501, the lowest, so the twelve picks must be rows 1499 down to 1488 in
    // that order.
    EXPECT_EQ(t[i].word, rows[1499 - i].word) << i;
    EXPECT_EQ(t[i].match_reason, "Prefiks");
  }
}

}  // namespace
