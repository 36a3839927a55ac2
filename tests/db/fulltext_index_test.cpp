// The indexed full-text search against the plain statement it stands in for: same hits, same
// order, on a lexicon of twenty thousand articles and a thousand varied queries.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <set>

#include "db/commands.h"
#include "db/fulltext.h"
#include "fixtures/lexicon_fixture.h"
#include "spellcheck/text.h"

namespace lumora::db {
namespace {

using testing::FixtureLexicon;
using testing::sql_quote;

// The statement as written, read the way the search reads it.
constexpr const char* kPlainSql =
    "SELECT l.word, l.language, l.word_class, d.definition, d.examples, d.synonyms FROM definitions d JOIN lemmata l "
    "ON l.id = d.lemma_id WHERE (lower(d.definition) LIKE ?1 OR lower(d.examples) LIKE ?1 OR lower(d.synonyms) "
    "LIKE ?1) AND (?2 IS NULL OR ?2 = 'all' OR l.language = ?2) ORDER BY l.frequency_rank ASC LIMIT 60";

// Built once. The fixed words cover æ/ø/å in both cases, capitals, digits, LIKE wildcards, quotes
// and a hyphen. The 400 generated words use seed 7, so the lexicon and the queries are the same on
// every run.
const std::vector<std::string>& vocabulary() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out = {"ski",    "skikk",  "skog",   "skogen", "skog-tur", "hus",   "sykehus", "Ærlig",
                                    "ærlig",  "ØY",     "øy",     "å",      "gå",       "b12",   "vei",     "veien",
                                    "Bil",    "bilen",  "ÅPEN",   "åpen",   "kjøre",    "kjære", "Hjem",    "hjemme",
                                    "100%",   "a_b",    "\"sitat\"", "fjell", "fjellet", "vann",  "ø"};
    const char* syl[] = {"ka", "ri", "stu", "fe", "lo", "mø", "bæ", "sko", "ven", "tra", "ås", "dy", "gle", "pi", "nor"};
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
      std::string w;
      // Each generated word has 1 to 4 syllables; about one word in nine gets its first byte
      // shifted by 32.
      const int n = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < n; ++k) w += syl[rng() % std::size(syl)];
      if (rng() % 9 == 0) w[0] = static_cast<char>(w[0] - 32);  // a capital, where it is ASCII
      out.push_back(w);
    }
    return out;
  }();
  return v;
}

// Joins `words` random vocabulary words with single spaces. It advances the caller's generator, so
// the draw order decides the text.
std::string sentence(std::mt19937& rng, int words) {
  const auto& v = vocabulary();
  std::string s;
  for (int i = 0; i < words; ++i) s += (i ? " " : "") + v[rng() % v.size()];
  return s;
}

// Built once and never deleted, so the fixture file lasts until the process ends and all 1000
// searches share it.
const FixtureLexicon& big() {
  static const FixtureLexicon* fx = [] {
    std::mt19937 rng(19);
    std::string sql;
    for (int id = 1; id <= 20000; ++id) {
      // Both standards count their own ranks, so ranks meet across them and within one.
      const std::string lang = id % 3 == 0 ? "nno" : "nob";
      const int rank = 1 + static_cast<int>(rng() % 8000);
      // The suffix id % 97 repeats across ids, so one word/language pair can have several articles
      // and the dedup step gets exercised; e.g. ids 1 and 98 both take suffix 1.
      const std::string word = vocabulary()[rng() % vocabulary().size()] + std::to_string(id % 97);
      sql += "INSERT INTO lemmata (id, word, norm_word, phonetic_key, language, word_class, frequency_rank) VALUES (" +
             std::to_string(id) + ", " + sql_quote(word) + ", " + sql_quote(spellcheck::norm_word_of(word)) + ", 'K', " +
             sql_quote(lang) + ", 'substantiv', " + std::to_string(rank) + ");\n";
      // About one article in four gets a five-word example, and about one in five gets two
      // one-word synonyms, both as JSON arrays; the rest get "[]".
      const std::string examples = rng() % 4 == 0 ? "[\"" + sentence(rng, 5) + ".\"]" : "[]";
      const std::string synonyms =
          rng() % 5 == 0 ? "[\"" + sentence(rng, 1) + "\",\"" + sentence(rng, 1) + "\"]" : "[]";
      sql += "INSERT INTO definitions (lemma_id, definition, examples, synonyms) VALUES (" + std::to_string(id) + ", " +
             sql_quote("1. " + sentence(rng, 3 + static_cast<int>(rng() % 8)) + ".") + ", " + sql_quote(examples) +
             ", " + sql_quote(synonyms) + ");\n";
    }
    // The whole script goes into one fixture build.
    return new FixtureLexicon(sql);
  }();
  return *fx;
}

// Reference search. It trims and lowercases the query, returns nothing for fewer than 2 bytes, and
// fetches the first 60 substring matches by rank. Then it keeps rows where `text_has_word` holds
// for the definition, examples or synonyms, and stops at 12 results. Only those 60 rows are
// filtered, so a whole-word hit ranked lower never appears.
std::vector<std::string> plain_search(sqlite3* db, const std::string& query, const std::optional<std::string>& lang) {
  const std::string q = spellcheck::trim_lower(query);
  std::vector<std::string> out;
  if (q.size() < 2) return out;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, kPlainSql, -1, &s, nullptr), SQLITE_OK);
  const std::string pattern = "%" + q + "%";
  sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
  // Leaving ?2 unbound makes it NULL, which the statement treats as every language.
  if (lang) sqlite3_bind_text(s, 2, lang->c_str(), -1, SQLITE_TRANSIENT);
  std::set<std::pair<std::string, std::string>> seen;
  const auto col = [&](int i) {
    const auto* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while (out.size() < 12 && sqlite3_step(s) == SQLITE_ROW) {
    const std::string word = col(0), language = col(1), definition = col(3);
    if (!text_has_word(definition, q) && !text_has_word(col(4), q) && !text_has_word(col(5), q)) continue;
    // The lowest-ranked article of each word/language pair wins; later ones with the same pair are
    // skipped.
    if (!seen.emplace(word, language).second) continue;
    out.push_back(word + "/" + language + "/" + definition);
  }
  sqlite3_finalize(s);
  return out;
}

// A thousand queries: whole words, word starts, pieces of words, capitals, æ/ø/å, two-byte
// queries, wildcard characters, quotes and words that are nowhere.
std::vector<std::string> queries() {
  std::vector<std::string> out;
  std::mt19937 rng(1000);
  const auto& v = vocabulary();
  // `out.size() % 8` picks the kind, so each of the eight kinds makes an eighth of the 1000
  // queries.
  while (out.size() < 1000) {
    const std::string w = v[rng() % v.size()];
    switch (out.size() % 8) {
      case 0: out.push_back(w); break;
      // A prefix of 3 to 5 bytes, or the whole word if it is shorter.
      case 1: out.push_back(w.substr(0, std::min<std::size_t>(w.size(), 3 + rng() % 3))); break;
      // An inner 4-byte piece from byte 1, e.g. "skikk" → "kikk"; short words get "x" added
      // instead.
      case 2: out.push_back(w.size() > 4 ? w.substr(1, 4) : w + "x"); break;
      case 3: {
        std::string up = w;
        // Only ASCII letters are uppercased, and the spaces around the word test trimming.
        for (auto& c : up)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        out.push_back(" " + up + " ");
        break;
      }
      case 4: out.push_back(w + "zq"); break;  // nowhere
      // Two bytes is the shortest length either side searches, and the cut may split a multibyte
      // letter.
      case 5: out.push_back(w.substr(0, 2)); break;
      case 6: out.push_back(sentence(rng, 2)); break;
      default: {
        const char* odd[] = {"%", "_", "10", "a_b", "\"sitat", "sitat\"", "k%e", "ø", "øy", "åp", "ærl", "skog-"};
        out.push_back(odd[rng() % std::size(odd)]);
      }
    }
  }
  return out;
}

// Each query's hits from `search_fulltext` must equal the reference's hits as
// word/language/definition strings, in the same order. The language cycles through none, "nob",
// "nno" and "all" with i % 4.
TEST(SearchFulltextIndex, AnswersExactlyWhatThePlainStatementAnswers) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(big().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // With case-sensitive LIKE, the reference matches bytes after `lower()`, which leaves Æ/Ø/Å
  // unchanged.
  sqlite3_exec(db, "PRAGMA case_sensitive_like = ON;", nullptr, nullptr, nullptr);
  const std::optional<std::string> languages[] = {std::nullopt, "nob", "nno", "all"};
  std::size_t with_hits = 0;
  const auto qs = queries();
  for (std::size_t i = 0; i < qs.size(); ++i) {
    const auto& lang = languages[i % 4];
    SCOPED_TRACE("query «" + qs[i] + "» language " + lang.value_or("(none)"));
    auto r = search_fulltext(big().path(), qs[i], lang);
    ASSERT_TRUE(r.ok()) << r.error();
    std::vector<std::string> got;
    for (const auto& h : r.value()) got.push_back(h.word + "/" + h.language + "/" + h.definition);
    const auto want = plain_search(db, qs[i], lang);
    EXPECT_EQ(got, want);
    // Counts the queries where the reference found something, for the check after the loop.
    with_hits += !want.empty();
  }
  sqlite3_close(db);
  // The comparison means something only if many queries find articles.
  EXPECT_GT(with_hits, 400u);
}

}  // namespace
}  // namespace lumora::db
