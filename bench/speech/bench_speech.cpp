// Time from speak_text to the first sample handed to the sound device, for a 25-word
// sentence: on the system-voice path and on the engine path (with the fake engine, which
// synthesises through espeak-ng). SDL's disk driver stands in for the sound card.
//
// Last line: fallback_first_sample_ms=<median> piper_first_sample_ms=<median>

#include <SDL.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "core/host.h"
#include "core/process.h"
#include "platform/linux/audio/sdl_wave_device.h"
#include "tts/commands.h"
#include "tts/playback.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 9;
constexpr const char* kSentence =
    "I dag skal vi lese en kort tekst om havet, om fiskene som lever der, og om båtene "
    "som seiler langs hele kysten gjennom året.";

std::atomic<long long> g_first_ns{0};

std::string fmt(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

// Median time to the first sample, or a negative number when no sound came.
double measure(const fs::path& piper_dir, const char* label) {
  lumora::AppState initial;
  initial.piper_dir = piper_dir;
  lumora::SharedState state(initial);
  static lumora::tts::SpeechState speech;  // playback threads may outlive one measurement
  std::vector<double> times;
  for (int i = 0; i <= kRuns; ++i) {
    g_first_ns.store(0);
    const auto start = Clock::now();
    auto r = lumora::tts::speak_text(state, speech, kSentence, 1.0f, std::nullopt);
    if (!r) {
      std::cerr << label << ": " << r.error() << "\n";
      return -1;
    }
    const auto deadline = start + std::chrono::seconds(10);
    while (g_first_ns.load() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const long long first = g_first_ns.load();
    (void)lumora::tts::stop_speech(speech);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (first == 0) return -1;
    const double ms = (first - start.time_since_epoch().count()) / 1e6;
    if (i > 0) times.push_back(ms);  // the first run only warms the caches
  }
  std::sort(times.begin(), times.end());
  std::cout << label << ": min " << fmt(times.front()) << " ms, median " << fmt(times[times.size() / 2])
            << " ms, max " << fmt(times.back()) << " ms over " << times.size() << " runs\n";
  return times[times.size() / 2];
}

}  // namespace

int main() {
  lumora::ignore_sigpipe();
  char tmpl[] = "/tmp/lumora-bench-speech-XXXXXX";
  const char* made = ::mkdtemp(tmpl);
  if (!made) return 1;
  const fs::path root(made);
  fs::create_directories(root / "run");
  ::chmod((root / "run").c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (root / "disk.raw").c_str(), 1);

  const fs::path engine = root / "engine";
  fs::create_directories(engine / "piper" / "espeak-ng-data");
  fs::create_directories(engine / "models");
  fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "piper", engine / "piper" / "piper");
  fs::permissions(engine / "piper" / "piper", fs::perms::owner_all);
  std::ofstream(engine / "models" / "no_NO-talesyntese-medium.onnx") << "model";

  // The disk driver announces itself on every open; the figures are what matters here.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
  lumora::linux_audio::install_sdl_wave_device();
  lumora::linux_audio::sdl_wave_device()->set_first_sample_observer([] {
    long long expected = 0;
    g_first_ns.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
  });

  const double fallback = measure(root / "no-engine", "system voice (espeak-ng)");
  const double piper = measure(engine, "engine (fake, espeak-ng inside)");
  lumora::linux_audio::sdl_wave_device()->set_first_sample_observer(nullptr);
  std::error_code ec;
  fs::remove_all(root, ec);
  if (fallback < 0 || piper < 0) {
    std::cerr << "no sound reached the device\n";
    return 1;
  }
  std::cout << "fallback_first_sample_ms=" << static_cast<long long>(fallback + 0.5)
            << " piper_first_sample_ms=" << static_cast<long long>(piper + 0.5) << "\n";
  lumora::exit_now(0);
}
