/*
 * Runs real child programs through `system_process_runner()` and checks the `ProcessOutcome`
 * fields. The checks cover: argv passed with no shell, working folder, environment and stdin, an
 * empty stdin by default, large output on both pipes, the error text of a failed spawn, timeout,
 * the cancel callback, reaping of detached children, and `is_safe_url_argument`. `run` returns
 * either an outcome or error text, and `run_ok` unwraps it. `has_zombie_child` scans /proc so
 * detached children can be checked without waiting on them.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/process.h"
#include "fixtures/temp_dir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// A failed run is recorded as a test failure and yields a default outcome, so the calling test can
// carry on.
ProcessOutcome run_ok(const ProcessSpec& desc) {
  auto r = system_process_runner().run(desc);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : ProcessOutcome{};
}

TEST(ProcessRunner, ArgumentsReachTheProgramUnchanged) {
  ProcessSpec desc;
  // Nothing here is ever read by a shell: quotes, spaces and $ stay as they are.
  desc.argv = {"printf", "%s|", "a b", "'quoted'", "$HOME", "--flag", "æøå", ""};
  desc.capture_stdout = true;
  auto out = run_ok(desc);
  EXPECT_EQ(out.exit_code, 0);
  // printf repeats its format for each argument, so the empty last argument adds the final bare
  // `|`.
  EXPECT_EQ(out.out, "a b|'quoted'|$HOME|--flag|æøå||");
}

TEST(ProcessRunner, WorkingFolderEnvironmentAndStandardInput) {
  lumora::testing::TempDir tmp("lumora-proc");
  const fs::path& dir = tmp.path();
  ProcessSpec desc;
  // The script prints its folder, the variable, then echoes stdin, and exits 7 so the non-zero
  // exit code can be checked.
  desc.argv = {"sh", "-c", "pwd; printf '%s\\n' \"$LUMORA_TEST_VAR\"; cat; exit 7"};
  desc.cwd = dir;
  desc.env = {{"LUMORA_TEST_VAR", "verdi med mellomrom"}};
  desc.stdin_data = "inn\ndata";
  desc.capture_stdout = true;
  auto out = run_ok(desc);
  EXPECT_EQ(out.exit_code, 7);
  EXPECT_FALSE(out.success());
  // The expected folder is canonicalised because the shell reports the path with symlinks
  // resolved, and the temp path may go through one.
  EXPECT_EQ(out.out, fs::canonical(dir).string() + "\nverdi med mellomrom\ninn\ndata");
}

// cat exits only at end of input, so exit 0 with empty output shows the child got an empty stdin
// rather than the test's own.
TEST(ProcessRunner, StandardInputIsDevNullWhenNotGiven) {
  ProcessSpec desc;
  desc.argv = {"cat"};
  desc.capture_stdout = true;
  auto out = run_ok(desc);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(out.out, "");
}

TEST(ProcessRunner, LargeOutputsOnBothStreamsDoNotStall) {
  ProcessSpec desc;
  // More than a pipe holds on each stream, while a large input is still being written.
  desc.argv = {"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; cat"};
  desc.stdin_data = std::string(500000, 'x');
  desc.capture_stdout = true;
  desc.capture_stderr = true;
  // If the runner wrote all of stdin before draining the pipes, the child would block on a full
  // stderr pipe and neither side could move. Matching sizes show both streams were read while
  // input was still being fed.
  auto out = run_ok(desc);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(out.out.size(), 500000u);
  EXPECT_EQ(out.err.size(), 300000u);
}

// The error carries the system's text for the failed spawn. `start_detached` must also report
// failure instead of returning a pid.
TEST(ProcessRunner, MissingProgramIsAnErrorWithTheSystemText) {
  ProcessSpec desc;
  desc.argv = {"lumora-no-such-program-xyz"};
  auto r = system_process_runner().run(desc);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "No such file or directory");
  EXPECT_FALSE(system_process_runner().start_detached(desc).ok());
}

// One sleep runs in the background and one in the foreground. The 10 second bound holds only if
// `run` returns long before the 30 second sleeps end.
TEST(ProcessRunner, TimeOutKillsTheWholeGroup) {
  ProcessSpec desc;
  desc.argv = {"sh", "-c", "sleep 30 & sleep 30"};
  desc.timeout = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  auto out = run_ok(desc);
  EXPECT_TRUE(out.timed_out);
  EXPECT_FALSE(out.success());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Both capture modes are tried. The callback starts returning true after 150 ms. `exec` makes
// sleep the direct child, so the outcome reports SIGTERM and `cancelled` rather than `timed_out`.
TEST(ProcessRunner, CancelEndsTheChildWhetherItsOutputIsReadOrNot) {
  for (const bool capture : {false, true}) {
    ProcessSpec desc;
    desc.argv = {"sh", "-c", "echo started; exec sleep 30"};
    desc.capture_stdout = capture;
    const auto start = std::chrono::steady_clock::now();
    desc.cancel = [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(150); };
    auto out = run_ok(desc);
    EXPECT_TRUE(out.cancelled) << capture;
    EXPECT_FALSE(out.timed_out) << capture;
    EXPECT_EQ(out.signal, SIGTERM) << capture;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << capture;
  }
}

// The command name in /proc/<pid>/stat sits in parentheses and may contain spaces or `)`, so
// parsing starts after the last `)`. The `+ 2` skips `) ` to reach the state field and then the
// parent pid. Non-process entries in /proc have no stat file and are skipped.
bool has_zombie_child() {
  const std::string me = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == me && state == "Z") return true;
  }
  return false;
}

// Polls for up to 100 × 20 ms = 2 s for the child of `true` to be reaped.
TEST(ProcessRunner, DetachedChildrenAreReaped) {
  ProcessSpec desc;
  desc.argv = {"true"};
  auto pid = system_process_runner().start_detached(desc);
  ASSERT_TRUE(pid.ok());
  bool zombie = true;
  for (int i = 0; i < 100 && zombie; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    zombie = has_zombie_child();
  }
  EXPECT_FALSE(zombie);
}

TEST(ProcessRunner, DetachedChildGetsItsStandardInput) {
  lumora::testing::TempDir tmp("lumora-detached");
  const fs::path out = tmp.path() / "out.txt";
  ProcessSpec desc;
  // The output path is single-quoted so the shell reads it as one word.
  desc.argv = {"sh", "-c", "cat > '" + out.string() + "'"};
  desc.stdin_data = "hei fra stdin";
  ASSERT_TRUE(system_process_runner().start_detached(desc).ok());
  std::string got;
  for (int i = 0; i < 100 && got != "hei fra stdin"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    got.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(got, "hei fra stdin");
}

// Only http and https addresses pass. Anything starting with `-`, another scheme such as `file:`,
// or an empty string is refused.
TEST(UrlArguments, OnlyWebAddressesThatCannotBeReadAsOptions) {
  EXPECT_TRUE(is_safe_url_argument("https://lumora.no/lumora/version.json"));
  EXPECT_TRUE(is_safe_url_argument("http://127.0.0.1:8080/x"));
  EXPECT_FALSE(is_safe_url_argument("-o/etc/passwd"));
  EXPECT_FALSE(is_safe_url_argument("--config=x"));
  EXPECT_FALSE(is_safe_url_argument("file:///etc/passwd"));
  EXPECT_FALSE(is_safe_url_argument(""));
}

}  // namespace
}  // namespace lumora
