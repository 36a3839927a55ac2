/*
 * Tests compound-word analysis against a fixed lexicon of fourteen lemmata: `analyse_compound`
 * builds a whole entry from two stored parts, and `find_compound_part` decides whether one word
 * may be such a part. Each test gets a fresh `CompoundTest` fixture and opens the lexicon through
 * `open()`. `forms` reduces the built entry's inflections to comparable pairs. The last test skips
 * `open_lexicon` and wraps a raw SQLite handle on a file without the lexicon's tables, to show
 * that missing tables just mean no parts are found.
 */
#include "db/compound/compound.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "fixtures/lexicon_fixture.h"

using lumora::db::analyse_compound;
using lumora::db::find_compound_part;
using lumora::db::Lexicon;
using lumora::db::open_lexicon;
using lumora::testing::FixtureLexicon;
using lumora::testing::Lemma;

namespace {

// Keeps the inflections in their stored order as (form, tag) pairs, so a whole inflection table is
// checked in one comparison.
std::vector<std::pair<std::string, std::string>> forms(const lumora::LexiconEntry& e) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& i : e.inflections) out.emplace_back(i.form, i.tag);
  return out;
}

// Each lemma is there for a case below: "Oslo" is only capitalised, "sjelden" has rank 30000,
// "under" is a preposition, "hus"/"vegg" are Nynorsk, and "børste" has a two-line definition with
// a CRLF break.
class CompoundTest : public ::testing::Test {
 protected:
  CompoundTest()
      : fx_({
            {.word = "tann", .gender = "f", .frequency_rank = 3000, .definition = "1. del av munnen\n2. tagg"},
            {.word = "børste", .gender = "m", .frequency_rank = 4000, .definition = "1. redskap med hår\r\n2. annet"},
            {.word = "arbeid", .gender = "n", .frequency_rank = 500, .definition = "1. det å arbeide"},
            {.word = "plass", .gender = "m", .frequency_rank = 600, .definition = "1. sted"},
            {.word = "fot", .gender = "m", .frequency_rank = 900, .definition = "1. kroppsdel"},
            {.word = "ball", .gender = "m", .frequency_rank = 1200, .definition = "1. leketøy"},
            {.word = "hus", .language = "nno", .gender = "n", .frequency_rank = 100, .definition = "1. bygning"},
            {.word = "vegg", .language = "nno", .gender = "m", .frequency_rank = 2000, .definition = "1. side i rom"},
            {.word = "glad", .word_class = "adjektiv", .frequency_rank = 700, .definition = "1. blid"},
            {.word = "Oslo", .word_class = "substantiv", .frequency_rank = 50, .definition = "1. by"},
            {.word = "sjelden", .word_class = "substantiv", .frequency_rank = 30000, .definition = "1. rar"},
            {.word = "under", .word_class = "preposisjon", .frequency_rank = 30, .definition = "1. nedenfor"},
            {.word = "lykke", .frequency_rank = 800, .definition = "1. hell"},
            {.word = "ulykke", .frequency_rank = 900, .definition = "1. uhell"},
        }) {}
  // Checks with EXPECT because gtest's ASSERT macros only work in functions that return void.
  Lexicon open() {
    auto lex = open_lexicon(fx_.path());
    EXPECT_TRUE(lex.ok());
    return std::move(lex.value());
  }
  FixtureLexicon fx_;
};

// All four spellings are trimmed, lowercased and joined into the same word. Gender and inflections
// come from the last part, "børste" (m). The definition quotes only the first line of each part's
// definition. The head part is the only synonym. The entry has id -1 and rank 50000.
TEST_F(CompoundTest, JoinedAndSplitSpellingsGiveTheSameEntry) {
  Lexicon lex = open();
  for (const char* text : {"tannbørste", "tann børste", "Tann-børste", "  tannbørste "}) {
    auto e = analyse_compound(lex, text);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->id, -1);
    EXPECT_EQ(e->word, "tannbørste");
    EXPECT_EQ(e->norm_word, "tannborste");
    EXPECT_EQ(e->phonetic_key, "TANNBØRSTE");
    EXPECT_EQ(e->language, "nob");
    EXPECT_EQ(e->word_class, "substantiv");
    EXPECT_EQ(e->gender, "m");
    EXPECT_EQ(e->frequency_rank, 50000);
    EXPECT_EQ(e->definition, "Sammensatt norsk ord av «tann» (1. del av munnen) og «børste» (1. redskap med hår).");
    EXPECT_EQ(e->examples,
              std::vector<std::string>{"Ordet «tannbørste» er satt sammen av forleddet «tann» og sistelleddet «børste»."});
    EXPECT_EQ(e->synonyms, std::vector<std::string>{"børste"});
    EXPECT_EQ(e->dyslexia_note,
              "Samskriving: På norsk skrives sammensatte ord i ett ord uten mellomrom: «tannbørste» (ikke «tann børste»).");
    EXPECT_EQ(forms(*e), (std::vector<std::pair<std::string, std::string>>{{"en tannbørste", "ent_ubest"},
                                                                          {"tannbørsten", "ent_best"},
                                                                          {"tannbørster", "fl_ubest"},
                                                                          {"tannbørstene", "fl_best"}}));
  }
}

// The test expects a joined "fotball" (7 letters) to be refused while "fot ball" is accepted. A
// 34-letter joined string is refused, and so is an empty one.
TEST_F(CompoundTest, LengthLimits) {
  Lexicon lex = open();
  EXPECT_FALSE(analyse_compound(lex, "fotball"));  // 7 letters written together
  auto split = analyse_compound(lex, "fot ball");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->word, "fotball");
  EXPECT_FALSE(analyse_compound(lex, "tann" + std::string(25, 'x') + "plass"));
  EXPECT_FALSE(analyse_compound(lex, ""));
}

// "arbeidsplass" splits as "arbeid" + linking "s" + "plass". The definition names the stored lemma
// "arbeid", while the note quotes the typed head "arbeids".
TEST_F(CompoundTest, LinkingSIsDroppedButTheNoteQuotesTheHeadAsTyped) {
  Lexicon lex = open();
  auto e = analyse_compound(lex, "arbeidsplass");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->definition, "Sammensatt norsk ord av «arbeid» (1. det å arbeide) og «plass» (1. sted).");
  EXPECT_EQ(e->dyslexia_note,
            "Samskriving: På norsk skrives sammensatte ord i ett ord uten mellomrom: «arbeidsplass» (ikke «arbeids plass»).");
}

// The inflections follow the last part's standard, gender and class. Nynorsk neuter "hus" gives
// "eit", "-et" and an unchanged plural. Nynorsk masculine "vegg" gives "ein", "-ar" and "-ane".
// Adjective "glad" gives the three positive-degree forms instead of noun forms.
TEST_F(CompoundTest, InflectionsFollowTheLastPart) {
  Lexicon lex = open();
  auto nno_neuter = analyse_compound(lex, "vegghus");  // 7 letters: only split
  EXPECT_FALSE(nno_neuter);
  auto n = analyse_compound(lex, "vegg hus");
  ASSERT_TRUE(n);
  EXPECT_EQ(forms(*n), (std::vector<std::pair<std::string, std::string>>{
                           {"eit vegghus", "ent_ubest"}, {"vegghuset", "ent_best"}, {"vegghus", "fl_ubest"},
                           {"vegghusene", "fl_best"}}));
  auto m = analyse_compound(lex, "hus vegg");
  ASSERT_TRUE(m);
  EXPECT_EQ(forms(*m), (std::vector<std::pair<std::string, std::string>>{
                           {"ein husvegg", "ent_ubest"}, {"husveggen", "ent_best"}, {"husveggar", "fl_ubest"},
                           {"husveggane", "fl_best"}}));
  auto adj = analyse_compound(lex, "lykke glad");
  ASSERT_TRUE(adj);
  EXPECT_EQ(forms(*adj), (std::vector<std::pair<std::string, std::string>>{
                             {"lykkeglad", "pos_m_f"}, {"lykkegladt", "pos_n"}, {"lykkeglade", "pos_fl"}}));
}

// A part must match the stored case exactly, stay within the rank limit and have an accepted word
// class. A found part keeps its full raw definition, CRLF included; only the compound's definition
// cuts it to the first line.
TEST_F(CompoundTest, PartsMustMatchCaseRankAndClass) {
  Lexicon lex = open();
  EXPECT_FALSE(find_compound_part(lex, "oslo"));      // only capitalised
  EXPECT_FALSE(find_compound_part(lex, "sjelden"));   // rank above 25000
  EXPECT_FALSE(find_compound_part(lex, "under"));     // another class
  auto part = find_compound_part(lex, "børste");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->definition, "1. redskap med hår\r\n2. annet");
  EXPECT_FALSE(analyse_compound(lex, "oslo plass"));
  EXPECT_FALSE(analyse_compound(lex, "under plass"));
}

// `Lexicon` is built straight from the raw handle. A query on the missing tables makes the
// analysis find no part instead of reporting an error.
TEST(CompoundMissingTables, CountsAsNoPart) {
  FixtureLexicon fx("CREATE TABLE other (x);", FixtureLexicon::Schema::Bare);
  // Opened directly: open_lexicon refuses a file without the lexicon's tables.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(fx.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const Lexicon lex(raw);
  EXPECT_FALSE(analyse_compound(lex, "tann børste"));
}

}  // namespace
