#pragma once
// What one program's dictation keeps between the start and the stop: whether it records,
// whether the recogniser model is being downloaded, and the one recording its recorder wrote
// last (nothing else is ever transcribed); and the settings a stop runs with.

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/guarded.h"

namespace lumora::stt {

struct DictationOptions {
  // How long a stop waits for a model download under way: tries × step.
  int model_wait_tries = 40;
  std::chrono::milliseconds model_wait_step{500};
  // Recogniser programs tried after those in the speech engine and data folders: where a
  // whisper-cli built from source or installed as a package lands.
  std::vector<std::filesystem::path> system_whisper_paths = {"/usr/local/bin/whisper-cli", "/usr/bin/whisper-cli"};
};

struct WrittenRecording {
  bool any = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime {};
};

struct DictationFlags {
  bool recording = false;
  bool model_downloading = false;
  WrittenRecording written;
};

class DictationState {
 public:
  bool recording() { return read().recording; }
  bool model_downloading() { return read().model_downloading; }
  void set_recording(bool on) {
    change([&](DictationFlags& f) { f.recording = on; });
  }
  // Marks a download as begun; false when one is under way already.
  bool begin_model_download() {
    bool began = false;
    change([&](DictationFlags& f) {
      began = !f.model_downloading;
      f.model_downloading = true;
    });
    return began;
  }
  void end_model_download() {
    change([](DictationFlags& f) { f.model_downloading = false; });
  }
  WrittenRecording written() { return read().written; }
  void set_written(const WrittenRecording& w) {
    change([&](DictationFlags& f) { f.written = w; });
  }

 private:
  DictationFlags read() {
    DictationFlags copy;
    change([&](DictationFlags& f) { copy = f; });
    return copy;
  }
  template <class Fn>
  void change(Fn fn) {
    // Holders only copy plain values and never throw, so the lock cannot break.
    if (auto held = flags_.lock()) fn(**held);
  }
  Guarded<DictationFlags> flags_;
};

}  // namespace lumora::stt
