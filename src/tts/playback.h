#pragma once
// Playback of an utterance's WAV file on its own thread, and the stop and pause commands;
// the speech flags they keep are the caller's.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "core/result.h"
#include "tts/speech_state.h"

namespace lumora::tts {

inline constexpr std::chrono::milliseconds kPlaybackPoll{60};
inline constexpr const char* kLastWavName = "lumora_last_tts.wav";
// What the pupil is told when the speech was made but nothing could play it.
inline constexpr const char* kNoSoundDeviceError =
    "Fant ingen lydenhet, så opplesingen kan ikke høres. Koble til høyttaler eller hodetelefoner, og prøv igjen.";
// A system player still running this long after it started is playing (a missing sound
// server or card makes it fail at once).
inline constexpr std::chrono::milliseconds kPlayerGrace{400};
// How long starting an utterance waits to learn whether anything plays it; past this it
// counts as playing, and the playback thread still ends the flags itself.
inline constexpr std::chrono::seconds kStartWait{5};

// The playback thread's word to whoever started it: whether anything plays the file. The
// first word counts.
class StartReport {
 public:
  void tell(bool playing);
  // The word, or none when it has not come within `limit`.
  std::optional<bool> wait(std::chrono::milliseconds limit);

 private:
  std::mutex mutex_;
  std::condition_variable told_;
  std::optional<bool> playing_;
};

// Stops and closes whatever the alias plays, whoever opened it.
void silence_device();

// The private folder of the speech files, and the names in it.
Result<std::filesystem::path> speech_temp_dir();
std::filesystem::path rotating_wav_path(const std::filesystem::path& dir, std::uint64_t generation);
void delete_speech_files();

// Plays through the wave device, polling every kPlaybackPoll for a newer generation and the
// pause flag; falls back to the synchronous player. False when nothing could play the file.
// `report` hears true as soon as the device or a player plays it.
bool play_wav_with_device(SpeechState& speech, const std::filesystem::path& path, std::uint64_t generation, StartReport* report = nullptr);
// The synchronous players (paplay, then aplay); each ends early when the generation moves on.
bool play_with_system_player(SpeechState& speech, const std::filesystem::path& path, std::uint64_t generation, bool last_resort,
                             StartReport* report = nullptr);
// Body of the playback thread: plays, deletes the file, clears the flags if still current,
// and only then tells `report` whether it played (so a failure is told with the flags down).
void run_speech_playback(SpeechState& speech, std::filesystem::path path, std::uint64_t generation,
                         std::shared_ptr<StartReport> report = nullptr);
// Starts the playback thread and waits (at most kStartWait) until it knows whether anything
// plays the file. False when nothing could: the flags are already cleared then. A newer
// utterance or a stop that takes over counts as played. `speech` must outlive the thread.
bool start_playback_thread(SpeechState& speech, std::filesystem::path path, std::uint64_t generation);

Status stop_speech_now(SpeechState& speech);
bool toggle_pause_now(SpeechState& speech);

}  // namespace lumora::tts
