// Time per predict_words call, connection open included, over a list of misspellings.
// usage: lumora-bench-predict --db PATH --words FILE [--rounds N]
// FILE: one query per line (a TSV's first column is taken).

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <iostream>

#include "bench_common.h"
#include "db/commands.h"
#include "spellcheck/spelling_branch.h"

using namespace lumora;

namespace {

// Resident size of the trie's mapping, from mincore.
double resident_mb(const lumora::spellcheck::SpellingIndex* trie) {
  if (!trie) return 0;
  return static_cast<double>(trie->resident_bytes()) / 1048576.0;
}

double process_rss_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto db = bench::flag(argc, argv, "db");
  const auto words_file = bench::flag(argc, argv, "words");
  if (!db || !words_file) {
    std::cerr << "bruk: lumora-bench-predict --db FIL --words FIL [--rounds N]\n";
    return 2;
  }
  const int rounds = std::max(1, std::atoi(bench::flag(argc, argv, "rounds").value_or("3").c_str()));
  auto lines = bench::read_lines(*words_file);
  if (!lines || lines->empty()) {
    std::cerr << "Kunne ikke lese ordlisten: " << *words_file << "\n";
    return 2;
  }
  std::vector<std::string> queries;
  for (const auto& l : *lines) queries.push_back(l.substr(0, l.find('\t')));

  // One untimed pass warms the file cache, as a running program would have it.
  for (const auto& q : queries) {
    auto r = db::predict_words(*db, q, std::nullopt);
    if (!r.ok()) {
      std::cerr << "Feil fra ordforslag: " << r.error() << "\n";
      return 1;
    }
  }

  std::vector<double> ms;
  ms.reserve(queries.size() * static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) {
    for (const auto& q : queries) {
      const auto t0 = std::chrono::steady_clock::now();
      auto r = db::predict_words(*db, q, std::nullopt);
      const auto t1 = std::chrono::steady_clock::now();
      (void)r;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  double max = 0;
  for (double v : ms) max = std::max(max, v);
  std::cout << "words=" << queries.size() << " rounds=" << rounds << " max_ms=" << bench::fixed(max, 3) << "\n";
  // What the spelling branch's mapped trie adds: its resident pages, and the process's total.
  const auto* trie = spellcheck::shared_spelling_index(*db);
  std::cout << "spelling_trie_mb=" << bench::fixed(trie ? static_cast<double>(trie->mapped_bytes()) / 1048576.0 : 0.0, 1)
            << " trie_resident_mb=" << bench::fixed(resident_mb(trie), 1) << " process_rss_mb=" << bench::fixed(process_rss_mb(), 1)
            << "\n";
  std::cout << "median_ms=" << bench::fixed(bench::percentile(ms, 0.5), 3)
            << " p99_ms=" << bench::fixed(bench::percentile(ms, 0.99), 3) << " calls=" << ms.size() << "\n";
  return 0;
}
