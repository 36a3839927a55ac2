#pragma once
// The sound device speech plays through: one opened file at a time (the utterance's alias),
// with play, pause, resume, stop, a mode query and close. The program installs the real
// adapter at start; until then every operation fails, and playback falls back to the
// synchronous player.

#include <filesystem>
#include <memory>
#include <optional>

namespace lumora::tts {

enum class DeviceMode { kStopped, kPlaying, kPaused };

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  // False when a file is open already or this one cannot be played.
  virtual bool open(const std::filesystem::path& wav) = 0;
  // These answer false when no file is open.
  virtual bool play() = 0;
  virtual bool pause() = 0;   // only a playing file pauses
  virtual bool resume() = 0;  // only a paused file resumes
  virtual bool stop() = 0;    // back to the start, not playing
  // Empty when no file is open. A file played to its end reports stopped.
  virtual std::optional<DeviceMode> status() = 0;
  virtual bool close() = 0;
};

// Installs the device every later operation goes to (thread-safe; replaces the previous one).
void set_wave_device(std::shared_ptr<WaveDevice> device);
std::shared_ptr<WaveDevice> installed_wave_device();

}  // namespace lumora::tts
