#pragma once
// Shared bits of the prediction benchmark tools: argument lookup, UTF-8 line reading and
// locale-free number formatting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lumora::bench {

// The value after `--name`, if given.
std::optional<std::string> flag(int argc, char** argv, const std::string& name);

// Lines of a UTF-8 file without their line ends (a trailing CR is dropped too); empty lines
// and lines starting with '#' are left out. None when the file cannot be read.
std::optional<std::vector<std::string>> read_lines(const std::string& path);

// Fixed-point text with `decimals` places.
std::string fixed(double value, int decimals);

// The value at fraction p (0..1) of sorted `values` (nearest rank).
double percentile(std::vector<double> values, double p);

// A small, seeded xorshift generator: the same data on every run.
struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

// Runs `sql`; on failure prints SQLite's message to standard error and answers false.
bool exec(sqlite3* db, const char* sql);

}  // namespace lumora::bench
