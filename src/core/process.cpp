/*
 * Runs external programs through posix_spawnp and collects what they print. spawn sets up the
 * child's standard streams, using a pipe where input is given or output is captured and /dev/null
 * otherwise. It also sets the child's signal state and its process group or session, then hands
 * back the parent ends of the pipes. PosixRunner::run feeds input and drains both outputs in one
 * poll loop under the time limit and cancel callback, then reaps the child and turns its wait
 * status into a ProcessOutcome. start_detached writes the input and reaps the child from detached
 * threads.
 */
#include "core/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// The inherited environment, which build_env copies for the child.
extern char** environ;

namespace lumora {

namespace {

// Owns both ends of a pipe and closes whichever are still open when it leaves scope, so every
// early return in spawn releases them. A field set to -1 has been closed or handed to Spawned.
struct Pipe {
  int fd[2] = {-1, -1};
  // O_CLOEXEC keeps these ends out of every child; the dup2 file action gives the child its copy
  // on 0, 1 or 2 without the flag.
  bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
  void close_read() { if (fd[0] >= 0) ::close(fd[0]); fd[0] = -1; }
  void close_write() { if (fd[1] >= 0) ::close(fd[1]); fd[1] = -1; }
  ~Pipe() { close_read(); close_write(); }
};

// Keeps each inherited NAME=value entry whose name is not overridden, then appends the overrides,
// so an overridden name appears once. For example, {PATH=/bin, LANG=C} with {LANG: nb_NO} gives
// PATH=/bin, LANG=nb_NO.
std::vector<std::string> build_env(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    std::string name = entry.substr(0, eq);
    if (overrides.count(name)) continue;
    out.push_back(std::move(entry));
  }
  for (const auto& [k, v] : overrides) out.push_back(k + "=" + v);
  return out;
}

// Pointers into v's strings, ended by nullptr as posix_spawnp expects. They stay valid only while
// v lives unchanged, which is why spawn keeps args and env_strings alive across the call.
std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  out.reserve(v.size() + 1);
  for (auto& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Parent ends of the child's pipes; -1 where that stream was not piped.
struct Spawned {
  pid_t pid = -1;
  int in_fd = -1, out_fd = -1, err_fd = -1;
};

Result<Spawned> spawn(const ProcessSpec& desc, bool new_session) {
  if (desc.argv.empty()) return Err{"Tomt programnavn"};
  Pipe in, out, err;
  // Only the streams the spec asks for get a pipe. On a failed pipe2 the errno text is returned
  // and the Pipe destructors close any pipe already opened.
  if ((desc.stdin_data && !in.open()) || (desc.capture_stdout && !out.open()) ||
      (desc.capture_stderr && !err.open())) {
    return Err{std::strerror(errno)};
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's stdin is the pipe's read end when input is given, else /dev/null, so it never
  // reads this program's own input.
  if (desc.stdin_data) {
    posix_spawn_file_actions_adddup2(&fa, in.fd[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  }
  if (desc.capture_stdout) {
    posix_spawn_file_actions_adddup2(&fa, out.fd[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  }
  if (desc.capture_stderr) {
    posix_spawn_file_actions_adddup2(&fa, err.fd[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  if (desc.cwd) posix_spawn_file_actions_addchdir_np(&fa, desc.cwd->c_str());

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with an empty signal mask and every signal at its default action, whatever
  // this process blocks or ignores (for example SIGPIPE after ignore_sigpipe).
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  if (new_session) {
    flags |= POSIX_SPAWN_SETSID;
  } else {
    // Own process group, so a time-out can end the whole tree.
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group id 0 makes the child's own pid its group id, which is the group that kill(-pid) in run
    // targets.
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  auto args = desc.argv;
  auto argv = c_strings(args);
  auto env_strings = build_env(desc.env);
  auto envp = c_strings(env_strings);
  pid_t pid = -1;
  // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
  int rc = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return Err{std::strerror(rc)};

  Spawned s;
  s.pid = pid;
  // The parent drops the child's ends; while it held a write end, the child's stdout or stderr
  // pipe could never reach end of file.
  in.close_read();
  out.close_write();
  err.close_write();
  // exchange moves each parent end into Spawned and leaves -1 behind, so the Pipe destructors do
  // not close it.
  s.in_fd = std::exchange(in.fd[1], -1);
  s.out_fd = std::exchange(out.fd[0], -1);
  s.err_fd = std::exchange(err.fd[0], -1);
  return s;
}

class PosixRunner final : public ProcessRunner {
 public:
  Result<ProcessOutcome> run(const ProcessSpec& desc) override {
    auto started = spawn(desc, false);
    if (!started) return Err{started.error()};
    Spawned s = started.value();
    ProcessOutcome outcome;
    const std::string input = desc.stdin_data.value_or("");
    std::size_t written = 0;
    // Non-blocking stdin keeps one write from stalling the loop while the child is not reading;
    // partial writes advance `written`.
    if (s.in_fd >= 0) ::fcntl(s.in_fd, F_SETFL, O_NONBLOCK);
    // Empty input is closed at once so the child sees end of file immediately.
    if (s.in_fd >= 0 && input.empty()) { ::close(s.in_fd); s.in_fd = -1; }
    // Without a timeout the deadline is the largest time point, so the deadline check after the
    // loop never fires.
    const auto deadline = desc.timeout ? std::chrono::steady_clock::now() + *desc.timeout
                                       : std::chrono::steady_clock::time_point::max();
    // Feed stdin and drain both outputs together, so no pipe can fill up and stall.
    while (s.in_fd >= 0 || s.out_fd >= 0 || s.err_fd >= 0) {
      pollfd fds[3];
      int n = 0;
      if (s.in_fd >= 0) fds[n++] = {s.in_fd, POLLOUT, 0};
      if (s.out_fd >= 0) fds[n++] = {s.out_fd, POLLIN, 0};
      if (s.err_fd >= 0) fds[n++] = {s.err_fd, POLLIN, 0};
      int wait_ms = -1;
      if (desc.timeout) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) { outcome.timed_out = true; break; }
        // Poll waits at most 1000 ms. For example, with 2500 ms left it waits 1000 ms, then
        // recomputes.
        wait_ms = static_cast<int>(std::min<long long>(left.count(), 1000));
      }
      if (desc.cancel) {
        if (desc.cancel()) { outcome.cancelled = true; break; }
        // With a cancel callback, each wait is capped at 20 ms, so the callback is asked about
        // fifty times a second.
        wait_ms = wait_ms < 0 ? 20 : std::min(wait_ms, 20);
      }
      int r = ::poll(fds, static_cast<nfds_t>(n), wait_ms);
      if (r < 0 && errno == EINTR) continue;
      // Any poll error other than EINTR leaves the loop; the child is still reaped below.
      if (r < 0) break;
      for (int i = 0; i < n; ++i) {
        // Hang-up and error events also land here, where the read or write sees end of file or an
        // error and closes the descriptor.
        if (!fds[i].revents) continue;
        if (fds[i].fd == s.in_fd) {
          ssize_t w = ::write(s.in_fd, input.data() + written, input.size() - written);
          if (w > 0) written += static_cast<std::size_t>(w);
          // EAGAIN retries on the next round. Any other error, such as EPIPE once SIGPIPE is
          // ignored, marks all input as written so the pipe gets closed.
          if (w < 0 && errno != EAGAIN) written = input.size();
          if (written >= input.size()) { ::close(s.in_fd); s.in_fd = -1; }
        } else {
          // A reference to the Spawned field, so closing sets it to -1 and the loop stops polling
          // that stream.
          int& fd = fds[i].fd == s.out_fd ? s.out_fd : s.err_fd;
          std::string& sink = &fd == &s.out_fd ? outcome.out : outcome.err;
          char buf[8192];
          ssize_t got = ::read(fd, buf, sizeof buf);
          if (got > 0) {
            sink.append(buf, static_cast<std::size_t>(got));
          } else if (got == 0 || errno != EINTR) {
            ::close(fd);
            fd = -1;
          }
        }
      }
    }
    // Closes whatever is still open after a time-out, cancel or poll error.
    for (int* fd : {&s.in_fd, &s.out_fd, &s.err_fd}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    int status = 0;
    if (outcome.timed_out || outcome.cancelled) {
      // A time-out sends SIGKILL and a cancel sends SIGTERM, first to the child's process group
      // and then to the child; the blocking wait follows.
      const int sig = outcome.timed_out ? SIGKILL : SIGTERM;
      ::kill(-s.pid, sig);
      ::kill(s.pid, sig);
      while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
      }
    } else {
      // Outputs are closed; still honour the time limit and the cancel question while
      // waiting for the exit.
      const bool poll_exit = desc.timeout || desc.cancel;
      while (true) {
        // With a timeout or cancel callback, WNOHANG lets both be checked between 5 ms sleeps;
        // otherwise this is one blocking wait.
        pid_t w = ::waitpid(s.pid, &status, poll_exit ? WNOHANG : 0);
        if (w == s.pid) break;
        if (w < 0 && errno != EINTR) break;
        if (w == 0) {
          if (desc.cancel && desc.cancel()) {
            outcome.cancelled = true;
            ::kill(-s.pid, SIGTERM);
            ::kill(s.pid, SIGTERM);
            while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
          }
          if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timed_out = true;
            ::kill(-s.pid, SIGKILL);
            ::kill(s.pid, SIGKILL);
            ::waitpid(s.pid, &status, 0);
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
    }
    // When neither branch matches, exit_code stays -1 and signal stays 0.
    if (WIFEXITED(status)) {
      outcome.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      outcome.signal = WTERMSIG(status);
    }
    return outcome;
  }

  Result<int> start_detached(const ProcessSpec& desc) override {
    ProcessSpec quiet = desc;
    // Nobody reads a detached child's output, so it goes to /dev/null.
    quiet.capture_stdout = quiet.capture_stderr = false;
    auto started = spawn(quiet, true);
    if (!started) return Err{started.error()};
    Spawned s = started.value();
    if (s.in_fd >= 0) {
      const std::string input = desc.stdin_data.value_or("");
      // Input is written from its own thread so the call returns at once; the descriptor is closed
      // when done or on a write error.
      std::thread([fd = s.in_fd, input] {
        std::size_t done = 0;
        while (done < input.size()) {
          ssize_t w = ::write(fd, input.data() + done, input.size() - done);
          if (w <= 0 && errno != EINTR) break;
          if (w > 0) done += static_cast<std::size_t>(w);
        }
        ::close(fd);
      }).detach();
    }
    const pid_t pid = s.pid;
    // A detached thread waits on the child so it never lingers as a zombie.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return static_cast<int>(pid);
  }
};

}  // namespace

// Created on first call and shared by every caller.
ProcessRunner& system_process_runner() {
  static PosixRunner runner;
  return runner;
}

void ignore_sigpipe() { ::signal(SIGPIPE, SIG_IGN); }

bool is_safe_url_argument(std::string_view url) {
  if (url.empty() || url.front() == '-') return false;
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace lumora
