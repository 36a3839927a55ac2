#pragma once
// Exam mode and the probe for the exam browser.

#include <string>

#include "lib/app_state.h"
#include "lib/records.h"
#include "lib/result.h"

namespace lumora::exam {

bool detect_safe_exam_browser();
ExamStatus build_exam_status(const ExamState& exam);
Result<ExamStatus> toggle_exam_mode(ExamState& exam, bool enable, const std::string& pin);

}  // namespace lumora::exam
