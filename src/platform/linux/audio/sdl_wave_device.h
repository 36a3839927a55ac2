#pragma once
// The wave device on SDL2: one opened file at a time, played from memory by SDL's audio
// callback, with pause, resume, stop and a mode query.

#include <chrono>
#include <functional>
#include <memory>

#include "tts/wave_device.h"

namespace lumora::linux_audio {

class SdlWaveDevice;

// The device the program installs (created once, lives for the process).
std::shared_ptr<SdlWaveDevice> sdl_wave_device();
// Makes it the speech device.
void install_sdl_wave_device();
// Closes the device and shuts SDL down, freeing what SDL holds; for the end of a process whose
// playback is over (the device cannot be used afterwards).
void shut_down_sdl();

class SdlWaveDevice final : public tts::WaveDevice {
 public:
  SdlWaveDevice();
  ~SdlWaveDevice() override;
  bool open(const std::filesystem::path& wav) override;
  bool play() override;
  bool pause() override;
  bool resume() override;
  bool stop() override;
  std::optional<tts::DeviceMode> status() override;
  bool close() override;

  // Called on the audio thread when the first samples of an opened file reach the device.
  void set_first_sample_observer(std::function<void()> observer);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::linux_audio
