// Time per predict_words call, connection open included, over a list of misspellings.
// usage: lumora-bench-predict --db PATH --words FILE [--rounds N]
// FILE: one query per line (a TSV's first column is taken).

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "bench_common.h"
#include "db/commands.h"

using namespace lumora;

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
  std::cout << "median_ms=" << bench::fixed(bench::percentile(ms, 0.5), 3)
            << " p99_ms=" << bench::fixed(bench::percentile(ms, 0.99), 3) << " calls=" << ms.size() << "\n";
  return 0;
}
