#pragma once
// Sandboxes and stand-ins shared by the speech tests.

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tts/speech_state.h"
#include "tts/wave_device.h"
#include "fixtures/temp_dir.h"

namespace lumora::tts::testing {

using ::lumora::testing::TempDir;

// The speech flags the suites speak with.
SpeechState& speech_state();

// Points the per-user folders (private temp, data) into a temp folder and resets the speech
// flags, so every test starts alike.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path speech_dir() const;  // the private temp folder of the speech files

 private:
  TempDir dir_;
};

// A speech engine folder holding the fake engine; without `model` the voice is missing.
std::filesystem::path make_engine(const std::filesystem::path& parent, bool model = true);

// Records every operation by name ("open <path>", "play", "status", ...); a file it opens is
// copied so the test can look at it after the playback thread deleted it. It reports
// playing for `plays_for` mode queries, then stopped.
class RecordingDevice : public WaveDevice {
 public:
  bool open(const std::filesystem::path& wav) override;
  bool play() override { return note("play"); }
  bool pause() override;
  bool resume() override;
  bool stop() override { return note("stop"); }
  std::optional<DeviceMode> status() override;
  bool close() override { return note("close"); }
  std::vector<std::string> commands();
  std::vector<std::filesystem::path> opened();
  std::vector<std::string> opened_bytes();  // contents at open time

  bool refuse_open = false;
  int plays_for = 3;

 private:
  bool note(const char* name);
  std::mutex mutex_;
  std::vector<std::string> commands_;
  std::vector<std::filesystem::path> opened_;
  std::vector<std::string> bytes_;
  int polls_left_ = 0;
  bool paused_ = false;
};

// A file of exactly `size` bytes shaped like an exported voice model: a protobuf ModelProto
// with ir_version, producer, a graph whose first node names its operator and whose weights
// fill the size, and an opset import.
std::string onnx_model(std::size_t size);
// A voice configuration with what the engine needs: sample rate, phoneme ids, espeak voice.
std::string voice_config();

// True once pred holds; gives up after `limit`.
bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

std::string read_text(const std::filesystem::path& path);
void write_script(const std::filesystem::path& path, const std::string& body);
// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace lumora::tts::testing
