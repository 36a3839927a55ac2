#include "exam/exam.h"

#include "lib/pending.h"

namespace lumora::exam {

bool detect_safe_exam_browser() { return false; }

ExamStatus build_exam_status(const ExamState& exam) {
  ExamStatus s;
  s.seb_detected = exam.seb_detected;
  s.manual_lock = exam.manual_lock;
  s.active = exam.seb_detected || exam.manual_lock;
  s.network_terminated = s.active;
  return s;
}

Result<ExamStatus> toggle_exam_mode(ExamState&, bool, const std::string&) { return not_yet_available(); }

}  // namespace lumora::exam
