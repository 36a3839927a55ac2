#pragma once
// Runs a helper window program (another process, as the other program of a display test)
// and reads its window id; the program ends when its standard input is closed. A helper that
// answers lines on its standard input can be asked with ask().

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace lumora::testing {

class TypingWindowProcess {
 public:
  explicit TypingWindowProcess(const char* program) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(program, program, nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    const std::string id = read_line();
    if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos) {
      window = static_cast<std::uint32_t>(std::stoul(id));
    }
  }
  ~TypingWindowProcess() {
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  TypingWindowProcess(const TypingWindowProcess&) = delete;
  TypingWindowProcess& operator=(const TypingWindowProcess&) = delete;

  std::uint32_t window = 0;  // 0 when the program did not come up

  // Sends one line and answers the helper's reply line.
  std::string ask(const std::string& line) {
    const std::string sent = line + "\n";
    if (stdin_ < 0 || write(stdin_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return "";
    return read_line();
  }

 private:
  std::string read_line() {
    std::string line;
    char c;
    while (read(stdout_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }


  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

}  // namespace lumora::testing
