#pragma once
// Shared bits of the prediction benchmark tools: argument lookup, UTF-8 line reading and
// locale-free number formatting.

#include <optional>
#include <string>
#include <vector>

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

}  // namespace lumora::bench
