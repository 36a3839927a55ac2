#include "support.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tts/flags.h"
#include "tts/playback.h"
#include "tts/wav.h"

namespace lumora::tts::testing {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
  const fs::path run = dir_.path() / "run";
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
  SPEECH_ACTIVE.store(false);
  SPEECH_PAUSED.store(false);
  SPEAK_SELECTION_BUSY.store(false);
}

Sandbox::~Sandbox() {
  // Ends whatever still plays, so no playback thread outlives the folder.
  (void)stop_speech_now();
  std::this_thread::sleep_for(kPlaybackPoll * 2);
  set_wave_device(nullptr);
}

fs::path Sandbox::speech_dir() const { return dir_.path() / "run" / "lumora"; }

fs::path make_engine(const fs::path& parent, bool model) {
  const fs::path engine = parent / "engine";
  fs::create_directories(engine / "piper" / "espeak-ng-data");
  fs::create_directories(engine / "models");
  fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "piper", engine / "piper" / "piper",
                fs::copy_options::overwrite_existing);
  fs::permissions(engine / "piper" / "piper", fs::perms::owner_all);
  if (model) std::ofstream(engine / "models" / "no_NO-talesyntese-medium.onnx") << "model";
  return engine;
}

bool RecordingDevice::note(const char* name) {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back(name);
  return true;
}

bool RecordingDevice::open(const fs::path& wav) {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.push_back("open " + wav.string());
  if (refuse_open) return false;
  opened_.push_back(wav);
  bytes_.push_back(read_file(wav).value_or(""));
  polls_left_ = plays_for;
  paused_ = false;
  return true;
}

bool RecordingDevice::pause() {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back("pause");
  paused_ = true;
  return true;
}

bool RecordingDevice::resume() {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back("resume");
  paused_ = false;
  return true;
}

std::optional<DeviceMode> RecordingDevice::status() {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back("status");
  if (paused_) return DeviceMode::kPaused;
  return polls_left_-- > 0 ? DeviceMode::kPlaying : DeviceMode::kStopped;
}

std::vector<std::string> RecordingDevice::commands() {
  std::lock_guard<std::mutex> l(mutex_);
  return commands_;
}

std::vector<fs::path> RecordingDevice::opened() {
  std::lock_guard<std::mutex> l(mutex_);
  return opened_;
}

std::vector<std::string> RecordingDevice::opened_bytes() {
  std::lock_guard<std::mutex> l(mutex_);
  return bytes_;
}

bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

std::string read_text(const fs::path& path) { return read_file(path).value_or(""); }

void write_script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* v = std::getenv(name)) old_ = v;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
  else ::unsetenv(name_.c_str());
}

}  // namespace lumora::tts::testing
