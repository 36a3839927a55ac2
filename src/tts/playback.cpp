/*
 * Plays finished WAV files through the installed wave device, or falls back to external players.
 * It also keeps the rotating temporary sound files. The device belongs to one generation at a
 * time, recorded under a mutex. Stopping, a new utterance or the end of the sound release that
 * ownership. A detached thread plays each utterance, and StartReport tells the starter whether
 * sound began. Every playback loop watches the speech state's generation and pause flag. Stopping
 * advances the generation, silences the device and deletes the files.
 */
#include "tts/playback.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/paths.h"
#include "core/port_slot.h"
#include "core/process.h"
#include "tts/wave_device.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

// Which utterance opened the device (0: nobody). A replaced playback thread must not stop or
// close a device that a newer utterance has opened since.
struct DeviceOwner {
  // Guards owner and every device call made by the playback loop and silence_device.
  std::mutex mutex;
  std::uint64_t owner = 0;
};

DeviceOwner& device_owner() {
  static DeviceOwner d;
  return d;
}

// A single function-local slot shared by set_wave_device and installed_wave_device.
PortSlot<std::shared_ptr<WaveDevice>>& device_slot() {
  static PortSlot<std::shared_ptr<WaveDevice>> s;
  return s;
}

// The installed device, or nullptr: every operation on a missing device fails.
std::shared_ptr<WaveDevice> device() { return installed_wave_device(); }

// Each wrapper fetches the installed device afresh. Pause, resume, stop and close ignore whether
// the device succeeded.
bool device_open(const fs::path& path) {
  auto d = device();
  return d && d->open(path);
}
bool device_play() {
  auto d = device();
  return d && d->play();
}
void device_pause() {
  if (auto d = device()) (void)d->pause();
}
void device_resume() {
  if (auto d = device()) (void)d->resume();
}
void device_stop() {
  if (auto d = device()) (void)d->stop();
}
void device_close() {
  if (auto d = device()) (void)d->close();
}
std::optional<DeviceMode> device_status() {
  auto d = device();
  if (!d) return std::nullopt;
  return d->status();
}

// Runs one player to its end, or until the generation moves on (then it is ended).
// Answers true when the player finished cleanly or was stopped by a newer generation; tells
// `report` once the player has run past kPlayerGrace without failing.
bool run_player(SpeechState& speech, const std::vector<std::string>& args, std::uint64_t generation,
                StartReport* report) {
  // The cancel check reports sound as started once the player has outlived kPlayerGrace. It asks
  // for cancellation as soon as this generation is no longer current.
  ProcessSpec player;
  player.argv = args;
  const auto started = std::chrono::steady_clock::now();
  player.cancel = [&speech, generation, report, started] {
    if (report && std::chrono::steady_clock::now() - started >= kPlayerGrace) report->tell(true);
    return !speech.current(generation);
  };
  auto ran = system_process_runner().run(player);
  if (!ran) return false;
  // A cancelled run counts as success, because a newer generation ended it on purpose.
  return ran.value().cancelled || ran.value().success();
}

}  // namespace

// ---- the start report ---------------------------------------------------------------

void StartReport::tell(bool playing) {
  {
    std::lock_guard<std::mutex> l(mutex_);
    // playing_ is an optional, so this tests whether anything was told yet. Only the first report
    // counts, and later calls neither change it nor notify.
    if (playing_) return;
    playing_ = playing;
  }
  told_.notify_all();
}

std::optional<bool> StartReport::wait(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> l(mutex_);
  // Returns nullopt when nothing was told within `limit`.
  told_.wait_for(l, limit, [this] { return playing_.has_value(); });
  return playing_;
}

// ---- the device port ---------------------------------------------------------------

void set_wave_device(std::shared_ptr<WaveDevice> device) {
  device_slot().set(std::move(device));
}

std::shared_ptr<WaveDevice> installed_wave_device() {
  return device_slot().get();
}

// ---- files ---------------------------------------------------------------------------

Result<fs::path> speech_temp_dir() { return paths::private_temp_dir(); }

fs::path rotating_wav_path(const fs::path& dir, std::uint64_t generation) {
  // Only four files rotate. Generation 6 writes lumora_tts_2.wav, the same file as generation 2.
  return dir / ("lumora_tts_" + std::to_string(generation % 4) + ".wav");
}

void delete_speech_files() {
  auto dir = speech_temp_dir();
  if (!dir) return;
  std::error_code ec;
  // Removes all four rotating files and the last-wave file. Missing files are ignored.
  for (std::uint64_t i = 0; i < 4; ++i) fs::remove(rotating_wav_path(dir.value(), i), ec);
  fs::remove(dir.value() / kLastWavName, ec);
}

// ---- playback ------------------------------------------------------------------------

void silence_device() {
  auto& d = device_owner();
  std::lock_guard<std::mutex> l(d.mutex);
  device_stop();
  device_close();
  // Clearing the owner makes a polling loop in play_wav_with_device return on its next pass.
  d.owner = 0;
}

bool play_wav_with_device(SpeechState& speech, const fs::path& path, std::uint64_t generation, StartReport* report) {
  auto& d = device_owner();
  bool opened = false;
  {
    std::lock_guard<std::mutex> l(d.mutex);
    // Any device left open by an earlier utterance is closed before this generation opens its own.
    device_close();
    d.owner = 0;
    if (device_open(path)) {
      d.owner = generation;
      opened = device_play();
    }
  }
  if (opened) {
    if (report) report->tell(true);
    bool paused = false;
    // Each pass sleeps, then holds the owner mutex for its checks, so stop and close from other
    // threads cannot interleave with them.
    while (true) {
      std::this_thread::sleep_for(kPlaybackPoll);
      std::lock_guard<std::mutex> l(d.mutex);
      if (d.owner != generation) return true;  // stopped or taken over meanwhile
      const SpeechFlags now = speech.read();
      if (now.generation != generation) {
        device_stop();
        device_close();
        d.owner = 0;
        return true;
      }
      // Pause changes are applied on the transition only. While paused, the status check is
      // skipped, so a paused device is not taken as finished.
      const bool flag = now.paused;
      if (flag != paused) {
        if (flag) {
          device_pause();
          paused = true;
          continue;
        }
        device_resume();
        paused = false;
      } else if (paused) {
        continue;
      }
      const auto mode = device_status();
      // Any other status, or no device at all, means the sound ended. The device is closed and
      // ownership released.
      if (mode == DeviceMode::kPlaying || mode == DeviceMode::kPaused) continue;
      device_close();
      d.owner = 0;
      return true;
    }
  }
  // Reached when the device could not open or play the file. paplay is tried next.
  return play_with_system_player(speech, path, generation, false, report);
}

bool play_with_system_player(SpeechState& speech, const fs::path& path, std::uint64_t generation, bool last_resort,
                             StartReport* report) {
  if (last_resort) return run_player(speech, {"aplay", "-q", path.string()}, generation, report);
  return run_player(speech, {"paplay", path.string()}, generation, report);
}

void run_speech_playback(SpeechState& speech, fs::path path, std::uint64_t generation,
                         std::shared_ptr<StartReport> report) {
  bool played = play_wav_with_device(speech, path, generation, report.get());
  // aplay is the last resort after the device and paplay both fail.
  if (!played) played = play_with_system_player(speech, path, generation, true, report.get());
  std::error_code ec;
  fs::remove(path, ec);
  speech.end_utterance(generation);
  // Tells false when nothing played and nothing was reported before. A report of success already
  // made stands.
  if (report) report->tell(played);
}

bool start_playback_thread(SpeechState& speech, fs::path path, std::uint64_t generation) {
  auto report = std::make_shared<StartReport>();
  try {
    std::thread(run_speech_playback, std::ref(speech), std::move(path), generation, report).detach();
  } catch (const std::system_error&) {
    // No thread: nothing plays, and the flags must not stay set.
    speech.end_utterance(generation);
    return false;
  }
  // Waits up to kStartWait. Silence from the thread within that time counts as started.
  return report->wait(kStartWait).value_or(true);
}

Status stop_speech_now(SpeechState& speech) {
  speech.stop();
  // A synchronous player notices the new generation itself and is ended.
  silence_device();
  delete_speech_files();
  return ok_status();
}

// toggle_paused answers the new paused state. The device is paused or resumed at once, without
// waiting for the playback loop's next poll.
bool toggle_pause_now(SpeechState& speech) {
  if (!speech.toggle_paused()) {
    device_resume();
    return false;
  }
  device_pause();
  return true;
}

}  // namespace lumora::tts
