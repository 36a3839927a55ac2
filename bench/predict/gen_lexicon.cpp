// A full-size synthetic lexicon for the prediction benchmark, with the shipped schema and
// indexes. Real word forms from a frequency list come first (ranked by the list), then
// compounds of them (and, without a list, syllable words) until --count lemmata exist.
// usage: lumora-gen-lexicon --out PATH [--freq no_50k.txt] [--count 150000]

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "bench_common.h"
#include "db/schema.h"
#include "core/unicode.h"
#include "spellcheck/text.h"

using namespace lumora;

namespace {

using bench::Rng;

// Decodes the UTF-8 and requires every code point to be alphabetic; an empty word is rejected.
bool all_letters(const std::string& w) {
  for (char32_t c : unicode::decode(w))
    if (!unicode::is_alphabetic(c)) return false;
  return !w.empty();
}

// `gender` is null for classes other than substantiv and is then stored as NULL.
struct Row {
  std::string word, language, word_class;
  const char* gender;
  std::int64_t rank;
};

// From r in 0..99: 55 % substantiv, 20 % verb, 15 % adjektiv, 5 % adverb and 5 % oppslagsord.
const char* pick_class(Rng& rng) {
  const std::size_t r = rng.below(100);
  if (r < 55) return "substantiv";
  if (r < 75) return "verb";
  if (r < 90) return "adjektiv";
  if (r < 95) return "adverb";
  return "oppslagsord";
}

// Six in ten are m, one in ten f and three in ten n.
const char* pick_gender(Rng& rng) {
  const std::size_t r = rng.below(10);
  return r < 6 ? "m" : (r < 7 ? "f" : "n");
}

using bench::exec;

}  // namespace

int main(int argc, char** argv) {
  const auto out = bench::flag(argc, argv, "out");
  if (!out) {
    std::cerr << "bruk: lumora-gen-lexicon --out FIL [--freq FIL] [--count N]\n";
    return 2;
  }
  // atol gives 0 for text that is not a number, so no compounds are added and only the list words
  // are written.
  const long count = std::atol(bench::flag(argc, argv, "count").value_or("150000").c_str());
  // A fixed seed gives the same lexicon for the same flags and list.
  Rng rng{0x9E3779B97F4A7C15ull};

  std::vector<Row> rows;
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<std::string> nouns;
  const auto add = [&](const std::string& w, const std::string& lang, const char* cls, std::int64_t rank) {
    // Rows are unique by (word, language); a duplicate returns before a gender is drawn, so it
    // consumes no random number for the gender.
    if (!seen.emplace(w, lang).second) return;
    const char* gender = std::string(cls) == "substantiv" ? pick_gender(rng) : nullptr;
    rows.push_back({w, lang, cls, gender, rank});
  };

  if (auto freq_file = bench::flag(argc, argv, "freq")) {
    auto lines = bench::read_lines(*freq_file);
    if (!lines) {
      std::cerr << "Kunne ikke lese frekvenslisten: " << *freq_file << "\n";
      return 2;
    }
    std::int64_t rank = 0;
    for (const auto& line : *lines) {
      // Takes the text before the first space, so a line such as "og 12345" gives "og"; words with
      // other characters or capitals are skipped and take no rank.
      const std::string w = line.substr(0, line.find(' '));
      if (!all_letters(w) || unicode::to_lower(w) != w) continue;
      ++rank;
      const char* cls = pick_class(rng);
      add(w, "nob", cls, rank);
      // About one word in eight also gets a nno row, ranked one behind its nob row.
      if (rng.below(8) == 0) add(w, "nno", cls, rank + 1);
      const std::size_t len = unicode::length(w);
      // Nouns of 3 to 8 code points become compound parts, at most 6000 of them.
      if (std::string(cls) == "substantiv" && len >= 3 && len <= 8 && nouns.size() < 6000) nouns.push_back(w);
    }
  }

  // Syllable words stand in for compound parts when no list is given.
  static const char* kOnsets[] = {"b", "d", "f", "g", "h", "j", "k", "kj", "l", "m", "n", "p", "r",
                                  "s", "sj", "skj", "st", "t", "v", "hv", "tr", "br", "sk", "fl"};
  static const char* kNuclei[] = {"a", "e", "i", "o", "u", "y", "æ", "ø", "å", "ei", "øy", "au"};
  static const char* kCodas[] = {"", "n", "nn", "t", "tt", "l", "ll", "r", "s", "k", "kk", "dt", "g", "m"};
  // Syllable words fill the parts list up to 3000 whenever fewer were found, including when a
  // short list is given.
  while (nouns.size() < 3000) {
    std::string w;
    const std::size_t syllables = 1 + rng.below(2);
    for (std::size_t i = 0; i < syllables; ++i)
      w += std::string(kOnsets[rng.below(std::size(kOnsets))]) + kNuclei[rng.below(std::size(kNuclei))] +
           kCodas[rng.below(std::size(kCodas))];
    nouns.push_back(w);
  }

  // Compound ranks start at 50001, behind the frequency-list ranks.
  std::int64_t rank = 50000;
  std::size_t guard = 0;
  // The guard allows count × 20 attempts, so duplicates and over-long compounds cannot loop
  // forever; the table can end below --count.
  while (static_cast<long>(rows.size()) < count && guard++ < static_cast<std::size_t>(count) * 20) {
    const std::string& head = nouns[rng.below(nouns.size())];
    const std::string& tail = nouns[rng.below(nouns.size())];
    // One compound in four gets a linking "s", for example "skole" + "s" + "bok".
    const std::string w = head + (rng.below(4) == 0 ? "s" : "") + tail;
    if (unicode::length(w) > 24) continue;
    // One in ten compounds is nno, and eight in ten are substantiv, the rest adjektiv.
    add(w, rng.below(10) == 0 ? "nno" : "nob", rng.below(10) < 8 ? "substantiv" : "adjektiv", ++rank);
  }

  std::error_code ec;
  // Any old file is removed first so the schema is created fresh; a failed remove is ignored
  // through `ec`.
  std::filesystem::remove(*out, ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(out->c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::cerr << "Kunne ikke lage " << *out << "\n";
    return 1;
  }
  // The journal and synchronous writes are off and all rows go in one transaction, which speeds
  // the bulk load; the file is rebuilt from nothing on every run.
  if (!exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;") || !exec(db, db::kLexiconSchemaSql) ||
      !exec(db, "BEGIN"))
    return 1;
  sqlite3_stmt* lem = nullptr;
  sqlite3_stmt* def = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO lemmata (id, word, norm_word, phonetic_key, language, word_class, gender, "
                     "frequency_rank) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                     -1, &lem, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO definitions (lemma_id, definition) VALUES (?1, ?2)", -1, &def, nullptr);
  // Ids count from 1 in `rows` order, and the same id goes into both inserts, so each definition
  // points at its lemma.
  std::int64_t id = 0;
  for (const auto& r : rows) {
    ++id;
    const std::string norm = spellcheck::norm_word_of(r.word);
    const std::string key = spellcheck::main_phonetic_key(r.word);
    const std::string definition = "1. Forklaring av «" + r.word + "»\n2. Annen betydning";
    sqlite3_bind_int64(lem, 1, id);
    sqlite3_bind_text(lem, 2, r.word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(lem, 3, norm.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(lem, 4, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(lem, 5, r.language.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(lem, 6, r.word_class.c_str(), -1, SQLITE_TRANSIENT);
    if (r.gender)
      sqlite3_bind_text(lem, 7, r.gender, -1, SQLITE_STATIC);
    else
      sqlite3_bind_null(lem, 7);
    sqlite3_bind_int64(lem, 8, r.rank);
    sqlite3_step(lem);
    // Reset keeps the old bindings, but every parameter is bound again for each row.
    sqlite3_reset(lem);
    sqlite3_bind_int64(def, 1, id);
    sqlite3_bind_text(def, 2, definition.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(def);
    sqlite3_reset(def);
  }
  sqlite3_finalize(lem);
  sqlite3_finalize(def);
  // Indexes are built after the commit, once all rows are in.
  if (!exec(db, "COMMIT") || !exec(db, db::kLexiconIndexSql)) return 1;
  sqlite3_close(db);
  std::cout << "lemmata=" << bench::fixed(static_cast<double>(rows.size()), 0) << " file=" << *out << "\n";
  return 0;
}
