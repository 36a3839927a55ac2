#include "exam/exam.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/unicode.h"

namespace lumora::exam {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImageStem = "SafeExamBrowser";
constexpr std::string_view kImageName = "SafeExamBrowser.exe";

std::string read_small_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::string s;
  char buf[4096];
  // A command line can be long; the first word is all we need.
  in.read(buf, sizeof buf);
  s.assign(buf, static_cast<std::size_t>(in.gcount()));
  return s;
}

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Windows programs run through a compatibility layer carry a Windows path in argv[0].
std::string_view base_name(std::string_view path) {
  auto cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The image name matches like the Windows filter (case-blind) and the exact stem must show.
bool is_image_name(std::string_view name) {
  return name.size() == kImageName.size() && name.substr(0, kImageStem.size()) == kImageStem &&
         ascii_iequals(name.substr(kImageStem.size()), ".exe");
}

}  // namespace

std::vector<ProcessInfo> ProcTreeLister::list() const {
  std::vector<ProcessInfo> out;
  std::error_code ec;
  fs::directory_iterator it(root_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!all_digits(name)) continue;
    // A process that has ended but is not yet reaped runs nothing.
    const std::string stat = read_small_file(it->path() / "stat");
    const auto paren = stat.rfind(')');
    if (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z') continue;
    ProcessInfo p;
    p.comm = read_small_file(it->path() / "comm");
    while (!p.comm.empty() && (p.comm.back() == '\n' || p.comm.back() == '\0')) p.comm.pop_back();
    std::error_code link_ec;
    auto exe = fs::read_symlink(it->path() / "exe", link_ec);
    if (!link_ec) {
      p.exe = exe.string();
      // A replaced executable reads as "/path/name (deleted)".
      constexpr std::string_view kDeleted = " (deleted)";
      if (p.exe.size() > kDeleted.size() && p.exe.compare(p.exe.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
        p.exe.resize(p.exe.size() - kDeleted.size());
      }
    }
    const std::string cmdline = read_small_file(it->path() / "cmdline");
    p.argv0 = cmdline.substr(0, cmdline.find('\0'));
    out.push_back(std::move(p));
  }
  return out;
}

bool is_safe_exam_browser(const ProcessInfo& p) {
  if (!p.exe.empty() && is_image_name(base_name(p.exe))) return true;
  if (!p.argv0.empty() && is_image_name(base_name(p.argv0))) return true;
  // Neither readable: the kernel's short name is all there is ("SafeExamBrowser", cut at 15).
  return p.exe.empty() && p.argv0.empty() && p.comm == kImageStem;
}

bool scan_for_safe_exam_browser(const ProcessLister& lister) {
  for (const auto& p : lister.list()) {
    if (is_safe_exam_browser(p)) return true;
  }
  return false;
}

bool detect_safe_exam_browser() {
  static const ProcTreeLister* lister = new ProcTreeLister();  // never destroyed
  return scan_for_safe_exam_browser(*lister);
}

ExamStatus build_exam_status(const ExamState& exam) {
  ExamStatus s;
  s.seb_detected = exam.seb_detected;
  s.manual_lock = exam.manual_lock;
  s.active = exam.seb_detected || exam.manual_lock;
  // Only the exam browser refuses the network features; exam mode alone refuses none, so it
  // makes no such claim.
  s.network_terminated = exam.seb_detected;
  s.status_label = exam.seb_detected ? kSebLabel : exam.manual_lock ? kManualLockLabel : kEverydayLabel;
  return s;
}

Result<ExamStatus> toggle_exam_mode(ExamState& exam, bool enable, const std::string& pin) {
  if (enable) {
    exam.manual_lock = true;
    return build_exam_status(exam);
  }
  if (exam.seb_detected) return Err{kSebRunningText};
  if (unicode::trim(pin) != exam.guard_pin) return Err{kWrongPinText};
  exam.manual_lock = false;
  return build_exam_status(exam);
}

}  // namespace lumora::exam
