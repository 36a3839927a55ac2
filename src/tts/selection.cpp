/*
 * Holds the installed selection capture in one process-wide static slot; capture_selection reads
 * it on each call and answers not_yet_available until one is set.
 */
#include "tts/selection.h"

#include <memory>
#include <mutex>

#include "core/pending.h"
#include "core/port_slot.h"

namespace lumora::tts {

namespace {

PortSlot<SelectionCapture>& slot() {
  static PortSlot<SelectionCapture> s;
  return s;
}

}  // namespace

void set_selection_capture(SelectionCapture capture) {
  slot().set(std::move(capture));
}

Result<std::string> capture_selection() {
  const SelectionCapture capture = slot().get();
  if (!capture) return not_yet_available();
  return capture();
}

}  // namespace lumora::tts
