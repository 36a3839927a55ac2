// Time from stop_dictation to the answered text, with the SDL microphone on SDL's disk
// driver (fed a loud tone), the stand-in recogniser and a paste that only takes the text:
// our own overhead, the settle wait after the stop included. Also how long the microphone
// takes to close and write its file, which must stay well inside that settle wait.
//
// Last lines: recorder_close_ms=<median> and dictation_overhead_ms=<median of 9 runs>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "platform/linux/audio/sdl_recorder.h"
#include "stt/commands.h"
#include "stt/dictation.h"
#include "stt/paste.h"
#include "stt/recorder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The real microphone, with the time its finish() takes.
class TimedRecorder final : public lumora::stt::Recorder {
 public:
  bool start(const fs::path& wav) override { return inner.start(wav); }
  bool finish() override {
    const auto t0 = Clock::now();
    const bool ok = inner.finish();
    close_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    return ok;
  }
  lumora::linux_audio::SdlRecorder inner;
  std::vector<double> close_ms;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/lumora-bench-dictation-XXXXXX";
  const fs::path root = ::mkdtemp(tmpl);
  fs::create_directories(root / "run");
  ::chmod((root / "run").c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

  // Two seconds of a 440 Hz tone, well above the silence threshold.
  {
    std::ofstream mic(root / "mic.raw", std::ios::binary);
    for (int i = 0; i < 32000; ++i) {
      const auto s = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 16000.0));
      mic.put(static_cast<char>(s & 0xFF)).put(static_cast<char>((s >> 8) & 0xFF));
    }
  }
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILEIN", (root / "mic.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIOFILE", (root / "speaker.raw").c_str(), 1);
  auto recorder = std::make_shared<TimedRecorder>();
  lumora::stt::set_recorder(recorder);

  lumora::AppState state;
  state.app_data_dir = root / "data";
  state.piper_dir = root / "engine";
  fs::create_directories(state.app_data_dir / "stt");
  std::ofstream(lumora::stt::model_path(state.app_data_dir)) << "lmgg model";
  fs::create_directories(state.piper_dir);
  fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "whisper-cli", state.piper_dir / "whisper-cli");
  std::ofstream(root / "transcript.txt") << "hei komma dette er en prøve punktum\n";
  ::setenv("FAKE_WHISPER_OUTPUT", (root / "transcript.txt").c_str(), 1);
  lumora::stt::DictationState dictation;
  lumora::stt::DictationOptions options;
  options.system_whisper_paths = {};
  std::string pasted;
  lumora::stt::set_dictation_paster([&](const std::string& t) { pasted = t; });

  std::vector<double> ms;
  for (int run = 0; run < 9; ++run) {
    (void)lumora::stt::begin_dictation(dictation, state.app_data_dir, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto t0 = Clock::now();
    auto text = lumora::stt::stop_dictation(dictation, std::nullopt, state, options);
    const auto t1 = Clock::now();
    if (!text.ok() || pasted.empty()) {
      std::cerr << "dictation failed: " << (text.ok() ? "nothing pasted" : text.error()) << "\n";
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::cout << "run " << run + 1 << ": " << ms.back() << " ms\n";
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  std::cout << "recorder_close_ms=" << median(recorder->close_ms) << "\n";
  std::cout << "dictation_overhead_ms=" << static_cast<long>(std::lround(median(ms))) << "\n";
  return 0;
}
