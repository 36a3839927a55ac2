#include <mutex>

#include "core/process.h"
#include "stt/paste.h"
#include "stt/recorder.h"

namespace lumora::stt {

namespace {

struct Ports {
  std::mutex mutex;
  std::shared_ptr<Recorder> recorder;
  Paster paster = type_with_xdotool;
};

Ports& ports() {
  static auto* p = new Ports();
  return *p;
}

}  // namespace

void set_recorder(std::shared_ptr<Recorder> recorder) {
  std::lock_guard<std::mutex> l(ports().mutex);
  ports().recorder = std::move(recorder);
}

std::shared_ptr<Recorder> installed_recorder() {
  std::lock_guard<std::mutex> l(ports().mutex);
  return ports().recorder;
}

void set_dictation_paster(Paster paster) {
  std::lock_guard<std::mutex> l(ports().mutex);
  ports().paster = std::move(paster);
}

void paste_dictation(const std::string& text) {
  Paster p;
  {
    std::lock_guard<std::mutex> l(ports().mutex);
    p = ports().paster;
  }
  if (p) p(text);
}

void type_with_xdotool(const std::string& text) {
  ProcessSpec desc;
  desc.argv = {"xdotool", "type", "--clearmodifiers", "--delay", "2", "--", text};
  desc.timeout = std::chrono::seconds(30);
  (void)system_process_runner().run(desc);
}

}  // namespace lumora::stt
