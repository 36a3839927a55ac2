#pragma once
// Starting external programs: always an argument vector through posix_spawnp, never a
// shell; standard input from a pipe or /dev/null; every child reaped.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace lumora {

struct ProcessSpec {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH when it has no '/'
  std::optional<std::filesystem::path> cwd;
  // Variables set (or replaced) on top of the inherited environment.
  std::map<std::string, std::string> env;
  // Written to the child's standard input, then closed; absent: /dev/null.
  std::optional<std::string> stdin_data;
  bool capture_stdout = false;
  bool capture_stderr = false;
  // The child is killed (whole process group) once this has passed.
  std::optional<std::chrono::milliseconds> timeout;
  // Asked every few milliseconds while the child runs; true ends it (whole process group,
  // SIGTERM) and the run reports it as cancelled.
  std::function<bool()> cancel;
};

struct ProcessOutcome {
  int exit_code = -1;     // -1 when ended by a signal
  int signal = 0;
  bool timed_out = false;
  bool cancelled = false;
  std::string out;
  std::string err;
  bool success() const { return exit_code == 0 && !timed_out; }
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs to the end. A program that cannot be started is an error with the system's text.
  virtual Result<ProcessOutcome> run(const ProcessSpec& desc) = 0;
  // Starts in a new session and returns at once; a thread of ours reaps the child.
  virtual Result<int> start_detached(const ProcessSpec& desc) = 0;
};

// The posix_spawnp runner the program uses.
ProcessRunner& system_process_runner();

// Makes SIGPIPE harmless process-wide (writes to a closed pipe return EPIPE instead).
void ignore_sigpipe();

// True when `url` can stand as curl's URL argument without being read as an option.
bool is_safe_url_argument(std::string_view url);

}  // namespace lumora
