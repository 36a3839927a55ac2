// Fills a generated lexicon with what the lookup benchmark needs and the prediction
// generator leaves out: rule-made inflection rows for every headword, article texts
// (definitions, examples, synonyms) drawn from the lexicon's own words by frequency, and
// bilingual entries with conjugation tables. Changes the file in place.
// usage: lumora-augment-lexicon --db PATH [--bilingual 20000]

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_common.h"
#include "spellcheck/inflections.h"
#include "spellcheck/text.h"

using namespace lumora;

namespace {

using bench::exec;
using bench::Rng;

// Takes the top 53 bits of a 64-bit draw and divides by 2^53, so the result lies in [0, 1) and
// never reaches 1.
double unit(Rng& rng) { return static_cast<double>(rng.next() >> 11) / 9007199254740992.0; }

// One row of the lemmata table; gender stays empty when that column holds anything but text, such
// as NULL.
struct Lemma {
  std::int64_t id;
  std::string word, language, word_class;
  std::optional<std::string> gender;
};

// Builds a JSON array of strings by wrapping each item in quotes, with nothing escaped; an empty
// vector gives "[]", and {"a","b"} gives ["a","b"].
std::string json_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\"" : "\"") + items[i] + "\"";
  return out + "]";
}

// Words by rank: an index with a Zipf-like pull towards the most frequent.
struct Vocabulary {
  std::vector<std::string> words;
  // The index is size^u − 1 for a uniform u, so its logarithm is spread evenly and low ranks come
  // up far more often. For example, with 30000 words and u = 0.5, x ≈ 173.2 and word 172 is taken.
  // The min keeps the index in range, and main refuses an empty vocabulary before any pick.
  const std::string& pick(Rng& rng) const {
    const double x = std::pow(static_cast<double>(words.size()), unit(rng));
    return words[std::min(words.size() - 1, static_cast<std::size_t>(x) - 1)];
  }
  // Joins n picked words with spaces and ends them with a period; n = 0 gives just ".".
  std::string sentence(Rng& rng, std::size_t n) const {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i ? " " : "") + pick(rng);
    return s + ".";
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Missing --db prints the usage and exits with 2; a file that cannot be opened read-write exits
  // with 1.
  const auto path = bench::flag(argc, argv, "db");
  if (!path) {
    std::cerr << "bruk: lumora-augment-lexicon --db FIL [--bilingual N]\n";
    return 2;
  }
  // A --bilingual value that is not a number reads as 0: no bilingual rows are written, but the
  // table is still emptied.
  const long bilingual = std::atol(bench::flag(argc, argv, "bilingual").value_or("20000").c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path->c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::cerr << "Kunne ikke åpne " << *path << "\n";
    return 1;
  }
  Rng rng{0xC0FFEE1234567ull};

  std::vector<Lemma> lemmata;
  Vocabulary vocab;
  {
    sqlite3_stmt* s = nullptr;
    // Rows come in frequency-rank order, so vocab.words is ranked and pick's pull lands on the
    // most frequent words.
    sqlite3_prepare_v2(db, "SELECT id, word, language, word_class, gender FROM lemmata ORDER BY frequency_rank", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      Lemma l{sqlite3_column_int64(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
              reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
              reinterpret_cast<const char*>(sqlite3_column_text(s, 3)), std::nullopt};
      if (sqlite3_column_type(s, 4) == SQLITE_TEXT) l.gender = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
      // Only the first 30000 Bokmål ("nob") headwords by rank make up the text vocabulary; every
      // lemma still gets forms and an article.
      if (vocab.words.size() < 30000 && l.language == "nob") vocab.words.push_back(l.word);
      lemmata.push_back(std::move(l));
    }
    sqlite3_finalize(s);
  }
  if (vocab.words.empty()) {
    std::cerr << "Leksikonet har ingen bokmålsord\n";
    return 1;
  }

  // Everything below runs in one transaction, committed at the end. The old inflections are
  // deleted first, so rerunning the tool replaces rows instead of adding to them. With journaling
  // and sync off, a crash midway can leave the file damaged.
  if (!exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; DELETE FROM inflections;")) return 1;
  sqlite3_stmt* infl = nullptr;
  sqlite3_stmt* art = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO inflections (lemma_id, form, tag, norm_form) VALUES (?1, ?2, ?3, ?4)", -1,
                     &infl, nullptr);
  // This UPDATE only fills definitions rows that already exist; a lemma with no such row gets no
  // article.
  sqlite3_prepare_v2(db,
                     "UPDATE definitions SET definition = ?2, examples = ?3, synonyms = ?4, dyslexia_note = ?5 "
                     "WHERE lemma_id = ?1",
                     -1, &art, nullptr);
  std::size_t forms = 0;
  for (const auto& l : lemmata) {
    // About one headword in ten has no listed forms, as in the real lexicon.
    if (rng.below(10) != 0) {
      // Each generated form is stored with its tag and its normalised spelling.
      for (const auto& item : spellcheck::generate_inflections(l.word, l.word_class, l.gender, l.language)) {
        const std::string norm = spellcheck::norm_word_of(item.form);
        sqlite3_bind_int64(infl, 1, l.id);
        sqlite3_bind_text(infl, 2, item.form.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(infl, 3, item.tag.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(infl, 4, norm.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(infl);
        sqlite3_reset(infl);
        ++forms;
      }
    }
    std::string definition;
    // One to three senses, each "N. " plus a sentence of 4 to 15 words, separated by newlines.
    const std::size_t senses = 1 + rng.below(3);
    for (std::size_t i = 0; i < senses; ++i)
      definition += (i ? "\n" : "") + bench::fixed(static_cast<double>(i + 1), 0) + ". " + vocab.sentence(rng, 4 + rng.below(12));
    std::vector<std::string> examples, synonyms;
    // Zero to two example sentences of 4 to 11 words, and zero to three synonyms drawn from the
    // vocabulary.
    for (std::size_t i = 0, n = rng.below(3); i < n; ++i) examples.push_back(vocab.sentence(rng, 4 + rng.below(8)));
    for (std::size_t i = 0, n = rng.below(4); i < n; ++i) synonyms.push_back(vocab.pick(rng));
    const std::string ex = json_list(examples), syn = json_list(synonyms);
    sqlite3_bind_int64(art, 1, l.id);
    sqlite3_bind_text(art, 2, definition.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(art, 3, ex.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(art, 4, syn.c_str(), -1, SQLITE_TRANSIENT);
    // About one article in five gets the fixed dyslexia note; the rest get NULL.
    if (rng.below(5) == 0)
      sqlite3_bind_text(art, 5, "Husk stum d.", -1, SQLITE_STATIC);
    else
      sqlite3_bind_null(art, 5);
    sqlite3_step(art);
    sqlite3_reset(art);
  }
  sqlite3_finalize(infl);
  sqlite3_finalize(art);

  // Bilingual entries: a Norwegian word and a made-up foreign one, mostly from Norwegian.
  static const char* kLangs[] = {"en", "de", "fr", "es"};
  static const char* kEndings[] = {"er", "en", "o", "a", "ment", "ung", "ar", "ist"};
  sqlite3_stmt* bil = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO bilingual_entries (source_word, source_lang, target_lang, translation, "
                     "transliteration, word_class, example_source, example_target, usage_note, conjugations) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                     -1, &bil, nullptr);
  // This delete runs inside the transaction opened above, so it commits together with the new
  // rows.
  if (!exec(db, "DELETE FROM bilingual_entries;")) return 1;
  for (long i = 0; i < bilingual; ++i) {
    // The Norwegian side comes from the 20000 most frequent vocabulary words, or from all of them
    // when there are fewer.
    const std::string& no = vocab.words[rng.below(std::min<std::size_t>(vocab.words.size(), 20000))];
    const std::string lang = kLangs[rng.below(4)];
    // The made-up word is the folded Norwegian word plus one of the eight endings, e.g. a word
    // ending in "ung".
    const std::string foreign = spellcheck::fold_norm(no) + kEndings[rng.below(8)];
    // Seven entries in ten go from Norwegian. The flag swaps source and target words, languages
    // and examples.
    const bool from_norwegian = rng.below(10) < 7;
    std::string conj;
    // About a third get a conjugation table of four forms labelled form0 to form3, each the
    // foreign word plus one of the first four endings.
    if (rng.below(3) == 0) {
      conj = "[";
      for (int k = 0; k < 4; ++k)
        conj += std::string(k ? "," : "") + "{\"label\":\"form" + bench::fixed(k, 0) + "\",\"form\":\"" + foreign +
                kEndings[k] + "\",\"transliteration\":null}";
      conj += "]";
    }
    const std::string ex_no = vocab.sentence(rng, 5), ex_foreign = foreign + " " + foreign + ".";
    sqlite3_bind_text(bil, 1, (from_norwegian ? no : foreign).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bil, 2, from_norwegian ? "no" : lang.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bil, 3, from_norwegian ? lang.c_str() : "no", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bil, 4, (from_norwegian ? foreign : no).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_null(bil, 5);
    sqlite3_bind_text(bil, 6, "substantiv", -1, SQLITE_STATIC);
    sqlite3_bind_text(bil, 7, (from_norwegian ? ex_no : ex_foreign).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bil, 8, (from_norwegian ? ex_foreign : ex_no).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_null(bil, 9);
    if (conj.empty())
      sqlite3_bind_null(bil, 10);
    else
      sqlite3_bind_text(bil, 10, conj.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(bil);
    sqlite3_reset(bil);
  }
  sqlite3_finalize(bil);
  // The shipped index script ends with ANALYZE; refresh the statistics for the new rows.
  if (!exec(db, "COMMIT; ANALYZE;")) return 1;
  sqlite3_close(db);
  // The bilingual count is the number requested, and it matches the rows written when every insert
  // succeeds.
  std::cout << "lemmata=" << lemmata.size() << " inflections=" << forms << " bilingual=" << bilingual << "\n";
  return 0;
}
