#include <gtest/gtest.h>

#include <charconv>

#include "db/commands.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"
#include "lexicon_damage.h"
#include "core/json_writer.h"

namespace lumora::db {
namespace {

using testing::FixtureLexicon;
using testing::sql_quote;

std::string num(long v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, end);
}

std::string entry_sql(long id, const std::string& source, const std::string& source_lang,
                      const std::string& target_lang, const std::string& translation,
                      const std::string& rest = "NULL, NULL, NULL, NULL, NULL, NULL") {
  return "INSERT INTO bilingual_entries VALUES (" + num(id) + ", " + sql_quote(source) + ", " +
         sql_quote(source_lang) + ", " + sql_quote(target_lang) + ", " + sql_quote(translation) + ", " + rest +
         ");\n";
}

const FixtureLexicon& lexicon() {
  static const FixtureLexicon fx = [] {
    std::string sql;
    sql += entry_sql(1, "hus", "no", "en", "house",
                     "'haus', 'substantiv', 'Huset er rødt.', 'The house is red.', '', "
                     "'[{\"label\":\"plural\",\"form\":\"houses\",\"transliteration\":null}]'");
    sql += entry_sql(2, "house", "en", "no", "hus", "NULL, NULL, 'The house.', 'Huset.', 'Vanlig.', ''");
    sql += entry_sql(3, "hus", "no", "de", "Haus", "NULL, NULL, NULL, NULL, NULL, '{}'");
    sql += entry_sql(4, "husk", "no", "en", "remember");
    sql += entry_sql(5, "hus", "no", "sv", "hus");  // same word both sides
    sql += entry_sql(6, "gå", "no", "en", "go",
                     "NULL, 'verb', NULL, NULL, NULL, '[{\"label\":\"he\",\"form\":\"goes\"},"
                     "{\"label\":\"past\",\"form\":\"went\"}]'");
    sql += entry_sql(7, "tomt", "no", "en", "");
    sql += entry_sql(8, "straße", "de", "no", "gate");
    sql += "INSERT INTO bilingual_entries VALUES (9, X'6875', 'no', 'en', 'hu', NULL, NULL, NULL, NULL, NULL, NULL);\n";
    sql += entry_sql(10, "ja", "no", "ja", "はい", "'hai', NULL, NULL, NULL, NULL, NULL");
    // Filler rows; "sjelden" above id 600 is reachable only through its conjugation table.
    for (long id = 11; id <= 40; ++id) sql += entry_sql(id, "ord" + num(id), "no", "fr", "mot" + num(id));
    sql += entry_sql(700, "sjelden", "no", "en", "rare",
                     "NULL, NULL, NULL, NULL, NULL, '[{\"label\":\"komp\",\"form\":\"rarer\"}]'");
    return FixtureLexicon(sql);
  }();
  return fx;
}

std::vector<BilingualEntry> look(const std::string& query, const std::string& target) {
  auto r = lookup_bilingual(lexicon().path(), query, target);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : std::vector<BilingualEntry>{};
}

std::vector<std::string> pairs(const std::vector<BilingualEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.source_word + ">" + e.translation + ":" + e.target_lang);
  return out;
}

TEST(LookupBilingual, FindsBothDirectionsAndTurnsTheMatchedSideToTheSource) {
  using V = std::vector<std::string>;
  struct Case {
    const char* query;
    const char* target;
    V expected;
  } cases[] = {
      // Exact hits first, the same-word entry last among them, then the prefix hit "husk".
      // Entry 2 ("house" > "hus") matched on its translation and is turned.
      {"Hus ", "all", {"hus>house:en", "hus>house:en", "hus>Haus:de", "hus>hus:sv", "husk>remember:en"}},
      {"hus", "en", {"hus>house:en", "hus>house:en", "husk>remember:en"}},
      {"hus", "no", {"hus>house:en", "hus>house:en", "hus>Haus:de", "hus>hus:sv", "husk>remember:en"}},
      // No exact hit: the same-word entry still goes after the others.
      {"hu", "all", {"hus>house:en", "hus>house:en", "hus>Haus:de", "husk>remember:en", "hus>hus:sv"}},
      // The translation matches in its capitalised spelling; turned, as stored.
      {"haus", "de", {"Haus>hus:no"}},
      // Through the conjugation table only: turned to the translation side.
      {"went", "all", {"go>gå:no"}},
      {"rarer", "all", {}},  // id above 600: its conjugation table is not searched
      {"ßtr", "all", {}},    // capitalised as "SStr", which "straße" does not begin with
      {"stra", "all", {"straße>gate:no"}},
      {"hai", "all", {"はい>ja:no"}},  // by transliteration
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + "/" + c.target);
    EXPECT_EQ(pairs(look(c.query, c.target)), c.expected);
  }
}

TEST(LookupBilingual, ReadsColumnsWithTheirNullRules) {
  const auto entries = look("house", "all");
  ASSERT_EQ(entries.size(), 2u);
  // Entry 1 matched on its translation: turned, examples swapped, the rest as stored.
  EXPECT_EQ(to_json(entries[0]),
            R"({"sourceWord":"house","sourceLang":"en","targetLang":"no","translation":"hus",)"
            R"("transliteration":"haus","wordClass":"substantiv","exampleSource":"The house is red.",)"
            R"("exampleTarget":"Huset er rødt.","usageNote":null,)"
            R"("conjugations":[{"label":"plural","form":"houses","transliteration":null}]})");
  EXPECT_EQ(to_json(entries[1]),
            R"({"sourceWord":"house","sourceLang":"en","targetLang":"no","translation":"hus",)"
            R"("transliteration":null,"wordClass":null,"exampleSource":"The house.","exampleTarget":"Huset.",)"
            R"("usageNote":"Vanlig.","conjugations":[]})");

  const auto tomt = look("tomt", "all");
  ASSERT_EQ(tomt.size(), 1u);
  EXPECT_EQ(tomt[0].translation, "");
}

TEST(LookupBilingual, ConjugationKeysMatchOnlyInTheFirstSixHundred) {
  // "label" occurs in the tables of ids 1 and 6 (and 700, above the cut).
  const auto hits = look("label", "all");
  ASSERT_EQ(hits.size(), 2u);
  // Matched through the table only, so the lower-cased source word does not begin with q: turned.
  EXPECT_EQ(hits[0].source_word, "house");
  EXPECT_EQ(hits[1].source_word, "go");
}

TEST(LookupBilingual, BlankQueryListsTheFirstSixteenUnturned) {
  const auto all = look("  ", "all");
  ASSERT_EQ(all.size(), 15u);  // the sixteenth row, id 9, is unreadable and skipped
  EXPECT_EQ(all[0].source_word, "hus");
  EXPECT_EQ(all[1].source_word, "house");
  EXPECT_EQ(all[8].source_word, "ja");
  EXPECT_EQ(all[14].source_word, "ord16");
  const auto fr = look("", "fr");
  ASSERT_EQ(fr.size(), 16u);
  EXPECT_EQ(fr[0].source_word, "ord11");
}

TEST(LookupBilingual, FailsWithSqliteTextOnABrokenLexicon) {
  FixtureLexicon fx("");
  testing::exec_sql(fx.path(), "DROP TABLE bilingual_entries;");
  for (const char* q : {"hus", ""}) {
    auto r = lookup_bilingual(fx.path(), q, "all");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), std::string(kDamagedPrefix) + "no such table: bilingual_entries");
  }
  testing::TempDir empty;
  auto missing = lookup_bilingual(empty.path() / "lumora_seed.db", "hus", "all");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), missing_lexicon_text(empty.path() / "lumora_seed.db"));
}

}  // namespace
}  // namespace lumora::db
