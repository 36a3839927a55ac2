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

// Ids: hus 1 (nob), hus 2 (nno), elv 3 (nob, rarer) / 4 (nno), ski 5 / 6 (oppslagsord),
// bok 7 with the form "bøker", "bøker" 8 as oppslagsord, stor 9, liten 10, kjøre 11,
// køyre 12, tak 13 without a definition row; hår 14, ha 15 with the form "har", kan 16 (a rare
// noun), kunne 17 with the form "kan", Oss 18 (a place), vi 19 with the object form "oss",
// på 20, PA 21.
const FixtureLexicon& lexicon() {
  static const FixtureLexicon fx(
      testing::lemma_sql({
          {.word = "hus", .gender = "n", .frequency_rank = 10, .definition = "1. bygning\n2. familie"},
          {.word = "hus", .language = "nno", .gender = "n", .frequency_rank = 20},
          {.word = "elv", .gender = "f", .frequency_rank = 60},
          {.word = "elv", .language = "nno", .gender = "f", .frequency_rank = 50},
          {.word = "ski", .gender = "m", .frequency_rank = 300},
          {.word = "ski", .word_class = "oppslagsord", .frequency_rank = 5},
          {.word = "bok", .gender = "f", .frequency_rank = 40},
          {.word = "bøker", .word_class = "oppslagsord", .frequency_rank = 1},
          {.word = "stor", .word_class = "adjektiv", .frequency_rank = 30},
          {.word = "liten", .word_class = "adjektiv", .frequency_rank = 31},
          {.word = "kjøre", .word_class = "verb", .frequency_rank = 70},
          {.word = "køyre", .language = "nno", .word_class = "verb", .frequency_rank = 71},
      }) +
      "INSERT INTO lemmata VALUES (13, 'tak', 'tak', 'TAK', 'nob', 'substantiv', 'n', 80);" +
      testing::lemma_sql(
          {
              {.word = "hår", .gender = "n", .frequency_rank = 900},
              {.word = "ha", .word_class = "verb", .frequency_rank = 7},
              {.word = "kan", .gender = "m", .frequency_rank = 5000},
              {.word = "kunne", .word_class = "verb", .frequency_rank = 30},
              {.word = "Oss", .word_class = "egennavn", .frequency_rank = 4000},
              {.word = "vi", .word_class = "pronomen", .frequency_rank = 9},
              {.word = "på", .word_class = "preposisjon", .frequency_rank = 20},
              {.word = "PA", .word_class = "forkortelse", .frequency_rank = 300},
          },
          14) +
      "INSERT INTO inflections VALUES (30, 15, 'har', 'pres', 'har');"
      "INSERT INTO inflections VALUES (31, 17, 'kan', 'pres', 'kan');"
      "INSERT INTO inflections VALUES (32, 19, 'vi', 'subj', 'vi');"
      "INSERT INTO inflections VALUES (33, 19, 'oss', 'obj', 'oss');"
      // Inflections listed out of id order; lookup reads them by id.
      "INSERT INTO inflections VALUES (12, 1, 'huset', 'ent_best', 'huset');"
      "INSERT INTO inflections VALUES (11, 1, 'et hus', 'ent_ubest', 'et hus');"
      "INSERT INTO inflections VALUES (13, 1, X'00', 'fl_ubest', 'hus');"
      "INSERT INTO inflections VALUES (20, 7, 'bøker', 'fl_ubest', 'boker');"
      "INSERT INTO inflections VALUES (21, 7, 'bøker', 'fl_ubest', 'bøker');"
      "UPDATE definitions SET examples = '[\"Huset er rødt.\"]', synonyms = '[\"bolig\", \"bygning\"]', "
      "  dyslexia_note = 'Uttales med langt u.' WHERE lemma_id = 1;"
      "UPDATE definitions SET examples = X'5B5D', synonyms = '[\"køyre\", 3]' WHERE lemma_id = 11;"
      "UPDATE lemmata SET frequency_rank = 'ofte', gender = X'6D' WHERE id = 11;"
      "UPDATE definitions SET synonyms = '[\"kjøre\"]' WHERE lemma_id = 12;");
  return fx;
}

std::optional<LexiconEntry> look(const std::string& word, std::optional<std::string> language = std::nullopt) {
  auto r = lookup_word(lexicon().path(), word, language);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : std::nullopt;
}

TEST(LookupWord, PicksOneHeadwordByPriorityStandardAndFrequency) {
  struct Case {
    const char* word;
    std::optional<std::string> language;
    std::int64_t id;  // 0: nothing
  } cases[] = {
      {" Hus ", std::nullopt, 1},
      {"HUS", std::nullopt, 1},
      {"hus", "nno", 2},
      {"hus", "nob", 1},
      {"hus", "all", 1},
      {"elv", std::nullopt, 3},
      {"elv", "NNO", 4},  // neither standard preferred: the more frequent row
      {"huset", std::nullopt, 1},
      {"ski", std::nullopt, 5},    // the ordinary headword before the oppslagsord row
      {"bøker", std::nullopt, 7},  // an inflected form before an oppslagsord row
      {"boker", std::nullopt, 7},
      // A spelling as typed, headword or form, before a match only through æ/ø/å folding;
      // among those the more frequent reading.
      {"har", std::nullopt, 15},
      {"hår", std::nullopt, 14},
      {"kan", std::nullopt, 17},
      {"oss", std::nullopt, 19},
      {"OSS", "nob", 19},
      {"pa", std::nullopt, 20},  // a name matched only case aside stands with the folded matches
      {"tak", std::nullopt, 0},  // no definition row
      {"finnesikke", std::nullopt, 0},
      {" \t ", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + "/" + c.language.value_or("-"));
    const auto e = look(c.word, c.language);
    if (c.id == 0) {
      EXPECT_FALSE(e);
    } else {
      ASSERT_TRUE(e);
      EXPECT_EQ(e->id, c.id);
    }
  }
}

TEST(LookupWord, AnswersTheWholeEntryInItsJsonForm) {
  const auto e = look("huset");
  ASSERT_TRUE(e);
  EXPECT_EQ(to_json(*e),
            R"({"id":1,"word":"hus","normWord":"hus","phoneticKey":")" + e->phonetic_key +
                R"(","language":"nob","wordClass":"substantiv","gender":"n","frequencyRank":10,)"
                R"("definition":"1. bygning\n2. familie","examples":["Huset er rødt."],"synonyms":["bolig","bygning"],)"
                R"("antonyms":[],"crossRefs":[{"word":"hus","language":"nno","note":"Nynorsk oppslagsord"}],)"
                R"("dyslexiaNote":"Uttales med langt u.","inflections":[{"form":"et hus","tag":"ent_ubest"},)"
                R"({"form":"huset","tag":"ent_best"}]})");
}

TEST(LookupWord, CompletesItsEntryFromTheRules) {
  const auto stor = look("stor");
  ASSERT_TRUE(stor);
  EXPECT_EQ(stor->antonyms, (std::vector<std::string>{"liten", "små"}));
  ASSERT_EQ(stor->inflections.size(), 5u);
  EXPECT_EQ(stor->inflections[1].form, "stort");
  EXPECT_FALSE(stor->gender);
  EXPECT_FALSE(stor->dyslexia_note);

  // Unreadable columns take their defaults; the synonym list with a number is empty, so the
  // Nynorsk "køyre" is not listed.
  const auto kjore = look("kjøre");
  ASSERT_TRUE(kjore);
  EXPECT_EQ(kjore->frequency_rank, 999999);
  EXPECT_FALSE(kjore->gender);
  EXPECT_TRUE(kjore->examples.empty());
  EXPECT_TRUE(kjore->synonyms.empty());
  EXPECT_TRUE(kjore->cross_refs.empty());
  ASSERT_EQ(kjore->inflections.size(), 4u);
  EXPECT_EQ(kjore->inflections[0].form, "å kjøre");

  const auto koyre = look("køyre", "nno");
  ASSERT_TRUE(koyre);
  ASSERT_EQ(koyre->cross_refs.size(), 1u);
  EXPECT_EQ(koyre->cross_refs[0].word, "kjøre");
  EXPECT_EQ(koyre->cross_refs[0].language, "nob");
  EXPECT_FALSE(koyre->cross_refs[0].note);
}

TEST(LookupWord, FallsBackToCompoundAnalysisOnlyWhenNoHeadwordMatches) {
  const FixtureLexicon fx(testing::lemma_sql({
                              {.word = "tann", .gender = "m", .frequency_rank = 900},
                              {.word = "børste", .gender = "m", .frequency_rank = 901},
                          }) +
                          "INSERT INTO lemmata VALUES (3, 'tannbørste', 'tannborste', 'TANBORSTE', 'nob', "
                          "'substantiv', 'm', 5000);");
  auto split = lookup_word(fx.path(), " Tann børste", std::nullopt);
  ASSERT_TRUE(split.ok());
  ASSERT_TRUE(split.value());
  EXPECT_EQ(split.value()->id, -1);
  EXPECT_EQ(split.value()->word, "tannbørste");
  ASSERT_EQ(split.value()->inflections.size(), 4u);
  EXPECT_EQ(split.value()->inflections[1].form, "tannbørsten");

  // The joined spelling is a headword without an article: nothing, no compound.
  auto joined = lookup_word(fx.path(), "tannbørste", std::nullopt);
  ASSERT_TRUE(joined.ok());
  EXPECT_FALSE(joined.value());
}

TEST(LookupWord, ReportsOnlyFailuresAfterTheHeadwordIsPicked) {
  // A missing file fails to open.
  testing::TempDir empty;
  auto missing = lookup_word(empty.path() / "lumora_seed.db", "hus", std::nullopt);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), missing_lexicon_text(empty.path() / "lumora_seed.db"));

  // A pick that cannot be prepared (the inflections lack their normal form) fails quietly,
  // and compound analysis answers (nothing here).
  FixtureLexicon no_pick("");
  testing::exec_sql(no_pick.path(),
                    "DROP TABLE inflections; CREATE TABLE inflections (id INTEGER PRIMARY KEY, lemma_id INTEGER, "
                    "form TEXT, tag TEXT);");
  auto quiet = lookup_word(no_pick.path(), "hus", std::nullopt);
  ASSERT_TRUE(quiet.ok()) << quiet.error();
  EXPECT_FALSE(quiet.value());

  // An article query that cannot be prepared fails with SQLite's text.
  FixtureLexicon no_article(std::vector<Lemma>{{.word = "hus"}});
  testing::exec_sql(no_article.path(),
                    "DROP TABLE definitions; CREATE TABLE definitions (lemma_id INTEGER, definition TEXT);");
  auto loud = lookup_word(no_article.path(), "hus", std::nullopt);
  ASSERT_FALSE(loud.ok());
  EXPECT_EQ(loud.error(), "no such column: d.examples");
}

}  // namespace
}  // namespace lumora::db
