#include <mutex>

#include "stt/paste.h"
#include "stt/recorder.h"

namespace lumora::stt {

namespace {

struct Ports {
  std::mutex mutex;
  std::shared_ptr<Recorder> recorder;
  Paster paster;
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

}  // namespace lumora::stt
