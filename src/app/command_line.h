#pragma once
// The program's command line: --help and --version answer at once, without a display;
// anything else unknown is refused the way Linux programs do.

#include <string>
#include <vector>

namespace lumora {

struct CommandLineAnswer {
  bool run = true;  // false: print and exit with `exit_code`
  int exit_code = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

CommandLineAnswer read_command_line(const std::vector<std::string>& args);

}  // namespace lumora
