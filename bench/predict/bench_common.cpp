/*
 * Helpers shared by the benchmark tools: looking up a valued flag in argv, reading a list file,
 * fixed-point formatting, nearest-rank percentiles and running SQL with its error reported. Each
 * function stands alone and keeps no state between calls.
 */
#include "bench_common.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>

namespace lumora::bench {

std::optional<std::string> flag(int argc, char** argv, const std::string& name) {
  // The bound i + 1 < argc means a flag given last, with no value after it, counts as absent; the
  // first match wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == "--" + name) return std::string(argv[i + 1]);
  return std::nullopt;
}

std::optional<std::vector<std::string>> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line);
  }
  return out;
}

std::string fixed(double value, int decimals) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "nan";
  return std::string(buf, end);
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank: ceil(p·n), kept within 1..n; with 900 values and p=0.99 the rank is 891, which
  // is index 890, and p=0 gives the smallest value.
  auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  if (rank == 0) rank = 1;
  return values[std::min(rank, values.size()) - 1];
}

bool exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    std::cerr << "SQL-feil: " << (msg ? msg : "?") << "\n";
    sqlite3_free(msg);
    return false;
  }
  return true;
}

}  // namespace lumora::bench
