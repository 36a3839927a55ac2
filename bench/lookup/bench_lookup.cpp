// Time per call of lookup_word, lookup_bilingual and search_fulltext, connection open
// included, on a full-size lexicon, for words that exist, inflected forms, compounds and
// words that do not exist. The word sets are drawn from the lexicon itself.
// usage: lumora-bench-lookup --db PATH [--samples N] [--rounds N] [--command NAME]

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "bench_common.h"
#include "db/commands.h"

using namespace lumora;

namespace {

using bench::Rng;

// The first column of every row of `sql`.
std::vector<std::string> column(sqlite3* db, const char* sql) {
  std::vector<std::string> out;
  sqlite3_stmt* s = nullptr;
  // When the query cannot be prepared, the error goes to standard error and the list comes back
  // empty, so that word set later prints calls=0 instead of stopping the run.
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    std::cerr << "SQL-feil: " << sqlite3_errmsg(db) << "\n";
    return out;
  }
  // Only TEXT values are kept, so NULLs and numbers are skipped and the list can be shorter than
  // the number of rows.
  while (sqlite3_step(s) == SQLITE_ROW)
    if (sqlite3_column_type(s, 0) == SQLITE_TEXT) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return out;
}

// Draws n words with replacement, so one word can appear more than once; an empty source gives an
// empty series.
std::vector<std::string> sample(const std::vector<std::string>& from, std::size_t n, Rng& rng) {
  std::vector<std::string> out;
  if (from.empty()) return out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(from[rng.below(from.size())]);
  return out;
}

// One printed result line: `command` and `kind` label it, `words` are the inputs and `call` runs
// one command on one word.
struct Series {
  std::string command, kind;
  std::vector<std::string> words;
  std::function<bool(const std::string&)> call;  // false: the command failed
};

}  // namespace

int main(int argc, char** argv) {
  const auto db_path = bench::flag(argc, argv, "db");
  if (!db_path) {
    std::cerr << "bruk: lumora-bench-lookup --db FIL [--samples N] [--rounds N] [--command NAVN]\n";
    return 2;
  }
  // atoi gives 0 for text that is not a number, and 0 or a negative count is raised to 1.
  const std::size_t n = std::max(1, std::atoi(bench::flag(argc, argv, "samples").value_or("300").c_str()));
  const int rounds = std::max(1, std::atoi(bench::flag(argc, argv, "rounds").value_or("3").c_str()));
  const auto only = bench::flag(argc, argv, "command");
  // A fixed seed picks the same words on every run against the same lexicon.
  Rng rng{0x5EED5EEDull};

  sqlite3* db = nullptr;
  // The lexicon is opened read-only only to draw the word sets, and it is closed before any timing
  // starts.
  if (sqlite3_open_v2(db_path->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::cerr << "Kunne ikke åpne " << *db_path << "\n";
    return 1;
  }
  const auto headwords = column(db, "SELECT word FROM lemmata");
  // Inflected forms that differ from their lemma's normalised word and hold no space, so two-word
  // forms such as "har skrevet" are left out, capped at 200000.
  const auto forms = column(db,
                            "SELECT i.norm_form FROM inflections i JOIN lemmata l ON l.id = i.lemma_id "
                            "WHERE i.norm_form <> l.norm_word AND i.norm_form NOT LIKE '% %' LIMIT 200000");
  // Candidate compound parts: frequent nouns, adjectives and verbs of 4 to 9 characters, joined in
  // pairs below.
  const auto parts = column(db,
                            "SELECT word FROM lemmata WHERE word_class IN ('substantiv', 'adjektiv', 'verb') "
                            "AND frequency_rank <= 25000 AND length(word) BETWEEN 4 AND 9");
  const auto common = column(db, "SELECT word FROM lemmata WHERE language = 'nob' ORDER BY frequency_rank LIMIT 200");
  const auto mid = column(db,
                          "SELECT word FROM lemmata WHERE language = 'nob' AND length(word) > 3 "
                          "ORDER BY frequency_rank LIMIT 5000 OFFSET 2000");
  const auto sources = column(db, "SELECT source_word FROM bilingual_entries WHERE source_lang = 'no'");
  const auto foreign = column(db, "SELECT source_word FROM bilingual_entries WHERE source_lang <> 'no'");
  // Headwords the lexicon lists, so a generated compound that already exists is not counted as a
  // compound.
  const std::set<std::string> known(headwords.begin(), headwords.end());
  sqlite3_close(db);

  // Compounds the lexicon does not list, joined and written apart.
  std::vector<std::string> joined, split;
  // The guard caps attempts at n*50 (15000 for n=300) when most pairs already exist, so `joined`
  // can end shorter than n; `joined` and `split` stay the same length, one entry per accepted
  // pair.
  for (std::size_t guard = 0; joined.size() < n && guard < n * 50 && !parts.empty(); ++guard) {
    const std::string& h = parts[rng.below(parts.size())];
    const std::string& t = parts[rng.below(parts.size())];
    if (known.count(h + t)) continue;
    joined.push_back(h + t);
    split.push_back(h + " " + t);
  }
  // Missing words long enough for compound analysis to try every split.
  std::vector<std::string> missing;
  static const char* kBits[] = {"qx", "zv", "wq", "xj", "qz", "vx"};
  for (std::size_t i = 0; i < n; ++i) {
    std::string w;
    while (w.size() < 10 + i % 12) w += kBits[rng.below(6)];
    missing.push_back(w);
  }

  const std::optional<std::string> none;
  // Each lambda passes the path, not an open connection, so opening the lexicon is part of every
  // timed call; only the `ok()` result is kept.
  auto look = [&](const std::string& w) { return db::lookup_word(*db_path, w, none).ok(); };
  auto bil = [&](const std::string& w) { return db::lookup_bilingual(*db_path, w, "all").ok(); };
  auto full = [&](const std::string& w) { return db::search_fulltext(*db_path, w, none).ok(); };

  const std::vector<Series> series = {
      {"lookup_word", "existing", sample(headwords, n, rng), look},
      {"lookup_word", "inflected", sample(forms, n, rng), look},
      {"lookup_word", "compound", joined, look},
      {"lookup_word", "compound_split", split, look},
      {"lookup_word", "missing", missing, look},
      {"lookup_bilingual", "norwegian", sample(sources, n, rng), bil},
      {"lookup_bilingual", "foreign", sample(foreign, n, rng), bil},
      {"lookup_bilingual", "missing", missing, bil},
      {"search_fulltext", "common", sample(common, n, rng), full},
      {"search_fulltext", "mid_frequency", sample(mid, n, rng), full},
      {"search_fulltext", "missing", missing, full},
  };

  std::cout << "lexicon=" << *db_path << " headwords=" << headwords.size() << " rounds=" << rounds << "\n";
  for (const auto& s : series) {
    // --command picks series by command name only; every kind of that command runs.
    if (only && *only != s.command) continue;
    if (s.words.empty()) {
      std::cout << s.command << " " << s.kind << " calls=0\n";
      continue;
    }
    // One untimed pass warms the file cache, as a running program would have it.
    for (const auto& w : s.words)
      if (!s.call(w)) {
        std::cerr << "Feil fra " << s.command << "\n";
        return 1;
      }
    std::vector<double> ms;
    // Each series times rounds × words calls, for example 3 × 300 = 900 samples.
    for (int r = 0; r < rounds; ++r)
      for (const auto& w : s.words) {
        const auto t0 = std::chrono::steady_clock::now();
        s.call(w);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
    double max = 0;
    for (double v : ms) max = std::max(max, v);
    // Percentiles use nearest rank, and std::endl flushes so each line shows as soon as its series
    // ends.
    std::cout << s.command << " " << s.kind << " median_ms=" << bench::fixed(bench::percentile(ms, 0.5), 3)
              << " p99_ms=" << bench::fixed(bench::percentile(ms, 0.99), 3) << " max_ms=" << bench::fixed(max, 3)
              << " calls=" << ms.size() << std::endl;  // one line per series as it ends
  }
  return 0;
}
