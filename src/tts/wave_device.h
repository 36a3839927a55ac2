#pragma once
// The sound device speech plays through, driven by command strings on one alias:
//   open "<path>" type waveaudio alias lumora_tts | play | status ... mode | pause | resume |
//   stop | close lumora_tts
// The program installs the real adapter at start; until then every command fails, and
// playback falls back to the synchronous player.

#include <memory>
#include <string>
#include <string_view>

namespace lumora::tts {

inline constexpr const char* kDeviceAlias = "lumora_tts";

struct DeviceReply {
  int error = 0;     // 0 on success
  std::string text;  // e.g. "playing", "paused", "stopped" for a mode query
};

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  virtual DeviceReply send(std::string_view command) = 0;
};

// Installs the device every later command goes to (thread-safe; replaces the previous one).
void set_wave_device(std::shared_ptr<WaveDevice> device);
std::shared_ptr<WaveDevice> installed_wave_device();

// Sends one command; the reply text comes back trimmed and lower-cased.
DeviceReply mci_send(std::string_view command);

std::string open_command(const std::string& path);

}  // namespace lumora::tts
