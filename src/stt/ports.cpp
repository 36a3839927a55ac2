/*
 * Keeps the installed recorder and paster in function-local slots, made on first use, that the
 * dictation calls read; paste_dictation calls the paster only when one is installed.
 */
#include "core/port_slot.h"
#include "stt/paste.h"
#include "stt/recorder.h"

namespace lumora::stt {

namespace {

PortSlot<std::shared_ptr<Recorder>>& recorder_slot() {
  static PortSlot<std::shared_ptr<Recorder>> slot;
  return slot;
}

PortSlot<Paster>& paster_slot() {
  static PortSlot<Paster> slot;
  return slot;
}

}  // namespace

void set_recorder(std::shared_ptr<Recorder> recorder) { recorder_slot().set(std::move(recorder)); }
std::shared_ptr<Recorder> installed_recorder() { return recorder_slot().get(); }

void set_dictation_paster(Paster paster) { paster_slot().set(std::move(paster)); }

void paste_dictation(const std::string& text) {
  if (Paster p = paster_slot().get()) p(text);
}

}  // namespace lumora::stt
