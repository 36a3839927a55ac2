#pragma once
// The version the build was made from, as the repository's VERSION file says, for the tests
// that compare with the running version.

#include <fstream>
#include <string>

namespace lumora::test {

inline std::string repo_version() {
  std::ifstream in(LUMORA_SOURCE_DIR "/VERSION");
  std::string v;
  std::getline(in, v);
  const auto end = v.find_last_not_of(" \t\r");
  return end == std::string::npos ? std::string() : v.substr(0, end + 1);
}

}  // namespace lumora::test
