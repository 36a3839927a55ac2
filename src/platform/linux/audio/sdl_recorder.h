#pragma once
// Dictation's microphone on SDL2: a capture device at 16 kHz mono 16-bit, collected in
// memory by SDL's callback and written as one WAV when the recording ends.

#include <memory>

#include "stt/recorder.h"

namespace lumora::linux_audio {

class SdlRecorder final : public stt::Recorder {
 public:
  SdlRecorder();
  ~SdlRecorder() override;
  bool start(const std::filesystem::path& wav) override;
  bool finish() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Makes an SDL recorder dictation's microphone (created once, lives for the process).
void install_sdl_recorder();

}  // namespace lumora::linux_audio
