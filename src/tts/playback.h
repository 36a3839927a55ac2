#pragma once
// Playback of an utterance's WAV file on its own thread, the speech flags that go with it,
// and the stop and pause commands.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/result.h"

namespace lumora::tts {

inline constexpr std::chrono::milliseconds kPlaybackPoll{60};
inline constexpr const char* kLastWavName = "lumora_last_tts.wav";

// Writes of the flags that must agree with the generation go through these, under one lock,
// so an ending utterance can never clear the flags of a newer one.
std::uint64_t begin_utterance();                       // new generation, SPEECH_ACTIVE set
void end_utterance(std::uint64_t generation);          // both flags cleared if still current
void clear_active_if_current(std::uint64_t generation);
// Sets SPEECH_ACTIVE and clears SPEECH_PAUSED without a new generation; answers the current one.
std::uint64_t mark_speech_pending();
void clear_flags_if_current(std::uint64_t generation);

// Stops and closes whatever the alias plays, whoever opened it.
void silence_device();

// The private folder of the speech files, and the names in it.
Result<std::filesystem::path> speech_temp_dir();
std::filesystem::path rotating_wav_path(const std::filesystem::path& dir, std::uint64_t generation);
void delete_speech_files();

// Plays through the wave device, polling every kPlaybackPoll for a newer generation and the
// pause flag; falls back to the synchronous player. False when nothing could play the file.
bool play_wav_with_device(const std::filesystem::path& path, std::uint64_t generation);
// The synchronous players (paplay, then aplay); each ends early when the generation moves on.
bool play_with_system_player(const std::filesystem::path& path, std::uint64_t generation, bool last_resort);
// Body of the playback thread: plays, deletes the file, clears the flags if still current.
void run_speech_playback(std::filesystem::path path, std::uint64_t generation);
void start_playback_thread(std::filesystem::path path, std::uint64_t generation);

Status stop_speech_now();
bool toggle_pause_now();

}  // namespace lumora::tts
