// Hit rates of predict_words on misspelling / intended-word pairs.
// usage: lumora-eval-predict --db PATH --pairs FILE [--misses]
// FILE: TSV lines "misspelling<TAB>intended"; an intended word the lexicon lacks is a miss.

#include <chrono>
#include <iostream>

#include "bench_common.h"
#include "db/commands.h"

using namespace lumora;

// Percentage with one decimal; zero pairs gives 0.0 instead of dividing by zero.
static std::string pct(std::size_t hits, std::size_t total) {
  return bench::fixed(total == 0 ? 0.0 : 100.0 * static_cast<double>(hits) / static_cast<double>(total), 1);
}

int main(int argc, char** argv) {
  const auto db = bench::flag(argc, argv, "db");
  const auto pairs_file = bench::flag(argc, argv, "pairs");
  bool show_misses = false;
  // --misses takes no value, so it is found by its own scan; bench::flag only reads flags that are
  // followed by a value.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--misses") show_misses = true;
  if (!db || !pairs_file) {
    std::cerr << "bruk: lumora-eval-predict --db FIL --pairs FIL [--misses]\n";
    return 2;
  }
  auto lines = bench::read_lines(*pairs_file);
  if (!lines) {
    std::cerr << "Kunne ikke lese parlisten: " << *pairs_file << "\n";
    return 2;
  }

  std::size_t pairs = 0, top1 = 0, top5 = 0, top12 = 0;
  double total_ms = 0;
  for (const auto& line : *lines) {
    const auto tab = line.find('\t');
    // Lines without a tab are skipped and do not count as pairs.
    if (tab == std::string::npos) continue;
    const std::string typed = line.substr(0, tab);
    std::string intended = line.substr(tab + 1);
    // Any columns after the second are dropped.
    if (auto t2 = intended.find('\t'); t2 != std::string::npos) intended.resize(t2);
    ++pairs;

    const auto t0 = std::chrono::steady_clock::now();
    auto r = db::predict_words(*db, typed, std::nullopt);
    total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok()) {
      std::cerr << "Feil fra ordforslag: " << r.error() << "\n";
      return 1;
    }
    // Rank is 1-based; 0 means the intended word is not among the answers.
    std::size_t rank = 0;
    for (std::size_t i = 0; i < r.value().size(); ++i)
      if (r.value()[i].word == intended) {
        rank = i + 1;
        break;
      }
    if (rank == 1) ++top1;
    if (rank >= 1 && rank <= 5) ++top5;
    // top12 counts each pair whose intended word appears anywhere in the answer, whatever its
    // position.
    if (rank >= 1) ++top12;
    if (show_misses && rank != 1) {
      // With --misses, every pair not ranked first is printed as "miss" or "rank" plus its number
      // (for example rank3), followed by the first five suggestions and why each matched.
      std::cout << (rank == 0 ? "miss" : "rank" + bench::fixed(static_cast<double>(rank), 0)) << "\t" << typed << "\t" << intended << "\t";
      for (std::size_t i = 0; i < r.value().size() && i < 5; ++i)
        std::cout << (i ? ", " : "") << r.value()[i].word << " (" << r.value()[i].match_reason << ")";
      std::cout << "\n";
    }
  }
  // ms_per_word is the mean over the counted pairs, connection open included.
  std::cout << "top1=" << pct(top1, pairs) << " top5=" << pct(top5, pairs) << " top12=" << pct(top12, pairs)
            << " ms_per_word=" << bench::fixed(pairs == 0 ? 0.0 : total_ms / static_cast<double>(pairs), 3)
            << " pairs=" << pairs << "\n";
  return 0;
}
