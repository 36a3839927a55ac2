/*
 * Sets up the shared world the speech suites run in and the fixtures they speak through. The
 * sandbox points the per-user runtime and data folders into a temporary folder and resets the
 * single SpeechState that every test shares. On destruction it stops speech and waits before
 * unhooking the wave device. The recording device keeps every call in logs behind one mutex, so a
 * test can inspect them while a playback thread is still driving the device. The protobuf helpers
 * build files of an exact size that are shaped like voice models, for the download and format
 * checks.
 */
#include "support.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "core/files.h"
#include "core/wav.h"
#include "tts/speech_state.h"
#include "tts/playback.h"

namespace lumora::tts::testing {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
  const fs::path run = dir_.path() / "run";
  // Owner-only access, as a per-user runtime folder has; the speech files go into its lumora
  // subfolder, which speech_dir names.
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
  // A foreign language spoken here starts a voice download: never off this machine.
  ::setenv("LUMORA_VOICE_DOWNLOAD_BASE_URL", "https://127.0.0.1:9/voices", 1);
  ::setenv("LUMORA_DICTATION_MODEL_URL", "https://127.0.0.1:9/ggml-model-q5_0.bin", 1);
  // The shared state outlives each test, so speech left over from an earlier test and a capture
  // flag it left raised are cleared here.
  speech_state().stop();
  speech_state().end_selection_capture();
}

SpeechState& speech_state() {
  // One for the whole suite: a playback thread may still reach it after its test ended.
  static SpeechState state;
  return state;
}

Sandbox::~Sandbox() {
  // Ends whatever still plays, so no playback thread outlives the folder.
  (void)stop_speech_now(speech_state());
  // Two poll periods give the playback thread time to notice the stop before the wave device is
  // unhooked and the folder removed.
  std::this_thread::sleep_for(kPlaybackPoll * 2);
  set_wave_device(nullptr);
}

namespace {

// Protobuf base-128 varint: seven bits per byte, low group first, with the top bit set while more
// follow. For 300 the low group 0x2C leaves 2, giving 0xAC, then 0x02. The do-while writes one
// 0x00 byte for zero.
std::string varint(std::uint64_t v) {
  std::string out;
  do {
    const auto low = static_cast<char>(v & 0x7F);
    v >>= 7;
    out.push_back(static_cast<char>(low | (v ? 0x80 : 0)));
  } while (v);
  return out;
}

// Tags follow the protobuf wire format: the field number shifted left by three, with wire type 0
// for numbers and 2 for length-delimited bytes.
std::string number_field(unsigned field, std::uint64_t v) { return varint(field << 3) + varint(v); }
std::string bytes_field(unsigned field, const std::string& b) { return varint((field << 3) | 2) + varint(b.size()) + b; }
// Writes only the tag and the length, so a large payload can be appended afterwards without
// building it twice.
std::string bytes_tag(unsigned field, std::size_t length) { return varint((field << 3) | 2) + varint(length); }

}  // namespace

std::string onnx_model(std::size_t size) {
  // The node's fields are input, output, name and operator type; the operator type is the last
  // "Shape" in the finished bytes.
  const std::string node = bytes_field(1, "input") + bytes_field(2, "output") + bytes_field(3, "/enc/Shape") +
                           bytes_field(4, "Shape");
  // The ModelProto head: ir_version 8, then the producer name and version.
  const std::string head = number_field(1, 8) + bytes_field(2, "pytorch") + bytes_field(3, "2.1.0");
  const std::string graph_start = bytes_field(1, node) + bytes_field(2, "main_graph");
  const std::string tensor_start = number_field(2, 1) + bytes_field(8, "enc.weight");
  // The opset import: an empty domain with version 15.
  const std::string tail = bytes_field(8, bytes_field(1, "") + number_field(2, 15));
  // The weights fill the size; the length prefixes grow with them, so settle it in a few rounds.
  std::size_t weights = size;
  std::size_t tensor = 0, graph = 0;
  // Each length prefix depends on the sizes inside it. The first round, with weights equal to
  // size, overshoots by the fixed overhead, so weights drops by that amount. If this shortens a
  // varint by a byte, the next round adds that byte back. Four rounds settle the total at size.
  for (int i = 0; i < 4; ++i) {
    tensor = tensor_start.size() + bytes_tag(9, weights).size() + weights;
    graph = graph_start.size() + bytes_tag(5, tensor).size() + tensor;
    const std::size_t total = head.size() + bytes_tag(7, graph).size() + graph + tail.size();
    weights = weights + size - total;
  }
  std::string out;
  out.reserve(size);
  // The outer lengths were computed over their whole nested contents, so the pieces are written in
  // nesting order and the weights follow their own tag.
  out += head + bytes_tag(7, graph) + graph_start + bytes_tag(5, tensor) + tensor_start + bytes_tag(9, weights);
  out.append(weights, 'w');
  out += tail;
  return out;
}

// The sample rate, the espeak voice and a small phoneme id map, in the JSON shape of a voice
// configuration.
std::string voice_config() {
  return R"({"audio":{"sample_rate":22050,"quality":"medium"},"espeak":{"voice":"en-us"},"phoneme_type":"espeak",)"
         R"("num_symbols":256,"num_speakers":1,"phoneme_id_map":{"_":[0],"^":[1],"$":[2]," ":[3],"a":[14]}})";
}

fs::path Sandbox::speech_dir() const { return dir_.path() / "run" / "lumora"; }

fs::path make_engine(const fs::path& parent, bool model) {
  const fs::path engine = parent / "engine";
  fs::create_directories(engine / "piper" / "espeak-ng-data");
  fs::create_directories(engine / "models");
  // The fixture engine is copied in, then given owner permissions so it can run as a program.
  fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "piper", engine / "piper" / "piper",
                fs::copy_options::overwrite_existing);
  fs::permissions(engine / "piper" / "piper", fs::perms::owner_all);
  // The model file holds one word; with model false it is absent.
  if (model) std::ofstream(engine / "models" / "no_NO-talesyntese-medium.onnx") << "model";
  return engine;
}

// Logs a command and has no other effect; play, stop and close go through here.
bool RecordingDevice::note(const char* name) {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back(name);
  return true;
}

// The command is logged even when the open is refused. Only an accepted open keeps the path and a
// copy of the bytes, with an unreadable file kept as empty. Each open restarts the playing count
// and clears pause.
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

// A paused answer does not use up the count. With plays_for 3, the queries report playing three
// times and stopped from then on, while the counter keeps going below zero.
std::optional<DeviceMode> RecordingDevice::status() {
  std::lock_guard<std::mutex> l(mutex_);
  commands_.emplace_back("status");
  if (paused_) return DeviceMode::kPaused;
  return polls_left_-- > 0 ? DeviceMode::kPlaying : DeviceMode::kStopped;
}

// Copies are returned under the lock, so a caller can look at them while the playback thread keeps
// adding.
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

// Polls every 5 ms. pred is checked once more after the deadline, so a condition that is met at
// the last moment still counts.
bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

std::string read_text(const fs::path& path) { return read_file(path).value_or(""); }

// The shell header and the owner permissions make the file runnable as a program.
void write_script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

// Remembers whether the variable was set and its old value; a variable that held an empty string
// is restored as set.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* v = std::getenv(name)) old_ = v;
  ::setenv(name, value.c_str(), 1);
}

// Restores the old value, or unsets the variable when it was not set before.
ScopedEnv::~ScopedEnv() {
  if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
  else ::unsetenv(name_.c_str());
}

}  // namespace lumora::tts::testing
