#pragma once
// The microphone as dictation sees it. The program installs the SDL capture adapter at
// start; without one nothing is recorded and a stop answers the no-sound message.

#include <filesystem>
#include <memory>

namespace lumora::stt {

// Recordings are 16 kHz mono 16-bit PCM, the form the recogniser reads without converting.
inline constexpr unsigned kRecordRate = 16000;

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Starts capturing for `wav`; false when no capture device could be opened.
  virtual bool start(const std::filesystem::path& wav) = 0;
  // Ends the capture and writes the complete WAV (44-byte header) before returning; false
  // when nothing was recording or the file could not be written.
  virtual bool finish() = 0;
};

void set_recorder(std::shared_ptr<Recorder> recorder);
std::shared_ptr<Recorder> installed_recorder();

}  // namespace lumora::stt
