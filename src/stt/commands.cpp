#include "stt/commands.h"

#include "exam/exam.h"
#include "stt/dictation.h"

namespace lumora::stt {

void prepare_dictation_model(const std::filesystem::path& app_data_dir, bool seb_detected) {
  prepare_model(app_data_dir, seb_detected);
}

Result<DictationStartResult> start_dictation(SharedState& state) {
  std::filesystem::path data_dir;
  bool seb = false;
  {
    auto g = state.lock();
    if (!g) return Err{kLockBrokenText};
    const bool detected = exam::detect_safe_exam_browser();
    (*g)->exam.seb_detected = detected;
    if (detected) (*g)->exam.manual_lock = true;
    data_dir = (*g)->app_data_dir;
    seb = exam::build_exam_status((*g)->exam).seb_detected;
  }
  return begin_dictation(data_dir, seb);
}

Result<std::string> stop_dictation(const std::optional<std::string>& lang, const AppState& snapshot) {
  return finish_dictation(snapshot.app_data_dir, snapshot.piper_dir, lang);
}

}  // namespace lumora::stt
