/*
 * Tests the exam-mode logic: the probe that looks for a running Safe Exam Browser in a /proc-like
 * tree, the status record built from the exam state, and the PIN rules for switching the manual
 * lock. The probe tests build fake process directories under a temporary folder and hand that root
 * to ProcTreeLister, so scan_for_safe_exam_browser reads only those entries. One probe test also
 * starts a real process under the browser's name and links in its kernel entry. The status and
 * toggle tests build an ExamState from a PIN, a browser flag and a manual-lock flag, then check
 * both the returned value and the state left behind.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "exam/exam.h"
#include "fixtures/temp_dir.h"
#include "core/json_writer.h"
#include "core/process.h"

namespace fs = std::filesystem;
using namespace lumora;
using namespace lumora::exam;

namespace {

using lumora::testing::TempDir;

// Creates any missing parent folders first, so a fake /proc file can be written in one call.
// Binary mode and the string_view length keep the NUL separators of a cmdline exactly as given.
void write(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// One process entry of a fake /proc tree.
void add_proc(const fs::path& root, const std::string& pid, const std::string& comm, const std::string& exe,
              const std::string& cmdline) {
  write(root / pid / "comm", comm + "\n");
  write(root / pid / "cmdline", cmdline);
  // An empty exe means no exe link at all, which stands for an entry whose executable cannot be
  // read.
  if (!exe.empty()) fs::create_symlink(exe, root / pid / "exe");
}

}  // namespace

// Each case puts one candidate process at pid 4242 next to an init entry, and expected says
// whether the probe must count it as the browser. The cases match on comm, on the exe basename
// (with an upper-case extension or a " (deleted)" suffix) and on a Windows path in argv0. They do
// not match on a different case of the stem, a longer name, a name that appears only as an
// argument, or a zombie. Cmdlines are built with explicit lengths because they hold NULs:
// "SafeExamBrowser.exe\0--kiosk\0" is 19+1+7+1 = 28 bytes.
TEST(ExamProbe, FakeProcTree) {
  struct Case {
    const char* name;
    std::string comm, exe, cmdline;
    bool expected;
  };
  const Case cases[] = {
      {"ended, not yet reaped", "SafeExamBrowser", "", "", false},
      {"renamed executable", "SafeExamBrowser", "/opt/seb/SafeExamBrowser.exe", std::string("SafeExamBrowser.exe\0--kiosk\0", 28), true},
      {"windows path in argv0 only", "wine-preloader", "", std::string("C:\\Program Files\\SEB\\SafeExamBrowser.exe\0", 42), true},
      {"upper-case extension", "SafeExamBrowser", "/x/SafeExamBrowser.EXE", "", true},
      {"only the cut name is readable", "SafeExamBrowser", "", "", true},
      {"deleted executable", "SafeExamBrowser", "/opt/seb/SafeExamBrowser.exe (deleted)", "", true},
      {"different case of the stem", "safeexambrowser", "/x/safeexambrowser.exe", std::string("safeexambrowser.exe\0", 20), false},
      {"longer name with the same start", "SafeExamBrowser", "/x/SafeExamBrowserHelper", std::string("SafeExamBrowserHelper\0", 22), false},
      {"name only in an argument", "bash", "/usr/bin/bash", std::string("bash\0SafeExamBrowser.exe\0", 25), false},
      {"ordinary process", "sleep", "/usr/bin/sleep", std::string("sleep\0" "5\0", 8), false},
  };
  // A fresh TempDir for each case, so one case's entries never leak into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir proc;
    add_proc(proc.path(), "1", "systemd", "/usr/lib/systemd/systemd", std::string("/sbin/init\0", 11));
    add_proc(proc.path(), "4242", c.comm, c.exe, c.cmdline);
    // Only the zombie case gets state Z in stat; every other case is in state S, so the state
    // field alone decides that case.
    if (std::string_view(c.name) == "ended, not yet reaped") write(proc.path() / "4242" / "stat", "4242 (SafeExamBrowser) Z 1 0");
    else write(proc.path() / "4242" / "stat", "4242 (" + c.comm + ") S 1 0");
    // Entries that are no process are skipped.
    write(proc.path() / "self" / "comm", "SafeExamBrowser\n");
    write(proc.path() / "meminfo", "x");
    // The "self" entry carries the browser's comm, yet the zombie case still expects false, so the
    // result can only come from pid 4242.
    EXPECT_EQ(scan_for_safe_exam_browser(ProcTreeLister(proc.path())), c.expected);
  }
}

// A root that does not exist counts as no browser rather than as an error.
TEST(ExamProbe, MissingProcTreeMeansNoBrowser) {
  EXPECT_FALSE(scan_for_safe_exam_browser(ProcTreeLister("/nonexistent/proc")));
}

// Copies /bin/sleep under the browser's executable name and runs it for 30 seconds, so a real
// kernel entry carries that name.
TEST(ExamProbe, RealRenamedProcess) {
  TempDir dir;
  const fs::path exe = dir.path() / "SafeExamBrowser.exe";
  fs::copy_file("/bin/sleep", exe);
  // owner_all gives the copy the execute bit it needs for start_detached to run it.
  fs::permissions(exe, fs::perms::owner_all);
  ProcessSpec desc;
  desc.argv = {exe.string(), "30"};
  auto pid = system_process_runner().start_detached(desc);
  ASSERT_TRUE(pid.ok()) << pid.error();
  // The kernel's own entry of just this process, so nothing else running here can interfere.
  const fs::path tree = dir.path() / "proc";
  fs::create_directories(tree);
  // The tree holds one symlink, named by the pid and pointing at /proc/<pid>, so the lister sees
  // exactly one process.
  fs::create_symlink("/proc/" + std::to_string(pid.value()), tree / std::to_string(pid.value()));
  bool seen = false;
  // Polls up to 100 times at 10 ms, about one second, because the started process may not yet show
  // the new name when start_detached returns.
  for (int i = 0; i < 100 && !seen; ++i) {
    seen = scan_for_safe_exam_browser(ProcTreeLister(tree));
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen);
  // The machine-wide probe sees it too.
  EXPECT_TRUE(detect_safe_exam_browser());
  ::kill(pid.value(), SIGKILL);
  // Ended: gone from the probe at once, whether or not it has been reaped yet.
  for (int i = 0; i < 100 && scan_for_safe_exam_browser(ProcTreeLister(tree)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After the polling, the probe must report false whether the process is a zombie or already
  // reaped.
  EXPECT_FALSE(scan_for_safe_exam_browser(ProcTreeLister(tree)));
}

// The label follows a fixed priority: the browser flag wins over manual lock, which wins over the
// everyday label. active is set by either flag.
TEST(ExamStatusRecord, LabelsByPriority) {
  struct Case {
    bool seb, manual;
    const char* label;
  };
  const Case cases[] = {
      {true, true, kSebLabel},
      {true, false, kSebLabel},
      {false, true, kManualLockLabel},
      {false, false, kEverydayLabel},
  };
  for (const auto& c : cases) {
    // ExamState is built in the order PIN, browser detected, manual lock.
    ExamState st{"8603", c.seb, c.manual};
    auto s = build_exam_status(st);
    EXPECT_EQ(s.status_label, c.label);
    EXPECT_EQ(s.active, c.seb || c.manual);
    EXPECT_EQ(s.network_terminated, c.seb);  // the network features are refused only then
  }
  ExamState st{"8603", false, true};
  // Pins the exact JSON key names and their order for a lock that is manual only.
  EXPECT_EQ(to_json(build_exam_status(st)),
            "{\"active\":true,\"sebDetected\":false,\"manualLock\":true,\"networkTerminated\":false,"
            "\"statusLabel\":\"Eksamensmodus aktiv: Kun godkjent lokal ordbok og talesyntese\"}");
}

// Each case gives the starting flags, whether to switch on, the PIN typed, whether the call
// succeeds, the expected error and manual_lock afterwards. Switching on needs no PIN, even while
// the browser runs. Switching off trims leading and trailing whitespace, including U+00A0 and
// U+2003, before comparing, but an inner space still fails. While the browser runs, switching off
// is refused even with the right PIN.
TEST(ExamToggle, PinRules) {
  struct Case {
    const char* name;
    bool seb, manual, enable;
    std::string pin;
    bool ok;
    const char* error;
    bool manual_after;
  };
  const Case cases[] = {
      {"switch on with any pin", false, false, true, "", true, nullptr, true},
      {"switch on while the browser runs", true, false, true, "wrong", true, nullptr, true},
      {"right pin", false, true, false, "8603", true, nullptr, false},
      {"pin with spaces and line break", false, true, false, "  8603\n", true, nullptr, false},
      {"pin with no-break space", false, true, false, "\u00a08603\u2003", true, nullptr, false},
      {"inner space", false, true, false, "86 03", false, kWrongPinText, true},
      {"wrong pin", false, true, false, "1234", false, kWrongPinText, true},
      {"empty pin", false, true, false, "", false, kWrongPinText, true},
      {"right pin while the browser runs", true, true, false, "8603", false, kSebRunningText, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExamState st{"8603", c.seb, c.manual};
    auto r = toggle_exam_mode(st, c.enable, c.pin);
    ASSERT_EQ(r.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.error(), c.error);
      // No error text may reveal the PIN itself.
      EXPECT_EQ(r.error().find("8603"), std::string::npos);
    } else {
      EXPECT_EQ(r.value().manual_lock, c.manual_after);
    }
    // The state passed in must match the outcome too: after any refused switch-off, manual_lock
    // stays true.
    EXPECT_EQ(st.manual_lock, c.manual_after);
  }
  // Letters of a PIN compare byte for byte.
  ExamState letters{"AbC", false, true};
  EXPECT_FALSE(toggle_exam_mode(letters, false, "abc").ok());
  // The failed call left the lock on, so this exact-case PIN still has a lock to switch off.
  EXPECT_TRUE(toggle_exam_mode(letters, false, "AbC").ok());
}
