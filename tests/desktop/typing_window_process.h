#pragma once
// Runs the helper window program (another process, as the other program of a display test)
// and reads its window id; the program ends when its standard input is closed.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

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
    std::string id;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') id.push_back(c);
    close(out[0]);
    if (!id.empty()) window = static_cast<std::uint32_t>(std::stoul(id));
  }
  ~TypingWindowProcess() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  TypingWindowProcess(const TypingWindowProcess&) = delete;
  TypingWindowProcess& operator=(const TypingWindowProcess&) = delete;

  std::uint32_t window = 0;  // 0 when the program did not come up

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
};

}  // namespace lumora::testing
