#include "tts/selection.h"

#include <memory>
#include <mutex>

#include "core/pending.h"

namespace lumora::tts {

namespace {

struct Slot {
  std::mutex mutex;
  SelectionCapture capture;
};

Slot& slot() {
  static auto* s = new Slot();
  return *s;
}

}  // namespace

void set_selection_capture(SelectionCapture capture) {
  std::lock_guard<std::mutex> l(slot().mutex);
  slot().capture = std::move(capture);
}

Result<std::string> capture_selection() {
  SelectionCapture capture;
  {
    std::lock_guard<std::mutex> l(slot().mutex);
    capture = slot().capture;
  }
  if (!capture) return not_yet_available();
  return capture();
}

}  // namespace lumora::tts
