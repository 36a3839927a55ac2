#pragma once
// Exam mode and the probe for the exam browser.

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/records.h"
#include "core/result.h"

namespace lumora::exam {

inline constexpr const char* kSebLabel = "SEB-prosess aktiv: Låst i godkjent Eksamensmodus (100 % Offline)";
inline constexpr const char* kManualLockLabel = "Eksamensmodus aktiv: Kun godkjent lokal ordbok og talesyntese";
inline constexpr const char* kEverydayLabel = "Skolehverdagsmodus: Lokal ordbok + klargjort for fylkets KI-tjeneste";
inline constexpr const char* kSebRunningText = "Kan ikke deaktivere Eksamensmodus mens Safe Exam Browser (SEB) kjører.";
inline constexpr const char* kWrongPinText = "Ugyldig vakt-PIN.";

// What the process table tells about one process. Any field may be empty: another user's
// executable link cannot be read, kernel threads have no command line.
struct ProcessInfo {
  std::string comm;     // at most 15 bytes, cut by the kernel
  std::string exe;      // target of the executable link
  std::string argv0;    // first word of the command line
};

class ProcessLister {
 public:
  virtual ~ProcessLister() = default;
  // Every process that could be read; an unreadable table is an empty list.
  virtual std::vector<ProcessInfo> list() const = 0;
};

// Reads a /proc-shaped tree (tests point it at a fake one).
class ProcTreeLister final : public ProcessLister {
 public:
  explicit ProcTreeLister(std::filesystem::path root = "/proc") : root_(std::move(root)) {}
  std::vector<ProcessInfo> list() const override;

 private:
  std::filesystem::path root_;
};

// True when this process is the exam browser (image name "SafeExamBrowser.exe").
bool is_safe_exam_browser(const ProcessInfo& p);

bool scan_for_safe_exam_browser(const ProcessLister& lister);
// Scans the machine's own process table; never fails (an unreadable table means no).
bool detect_safe_exam_browser();

ExamStatus build_exam_status(const ExamState& exam);
// On success the changed state's status.
Result<ExamStatus> toggle_exam_mode(ExamState& exam, bool enable, const std::string& pin);

}  // namespace lumora::exam
