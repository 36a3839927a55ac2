/*
 * Every SpeechState method runs its step as one closure under the lock of the value it touches:
 * the flags, the last spoken text or the set of downloading languages. Methods taking a generation
 * act only while it still equals the stored one, so an older utterance ending late never clears a
 * newer one's flags.
 */
#include "tts/speech_state.h"

#include "core/unicode.h"

namespace lumora::tts {

SpeechFlags SpeechState::read() {
  SpeechFlags copy;
  change([&](SpeechFlags& f) { copy = f; });
  return copy;
}

bool SpeechState::current(std::uint64_t generation) { return read().generation == generation; }

// The increment and the set happen under one lock, so two callers always get different
// generations; the first call from the initial 0 answers 1.
std::uint64_t SpeechState::begin_utterance() {
  std::uint64_t g = 0;
  change([&](SpeechFlags& f) {
    g = ++f.generation;
    f.active = true;
  });
  return g;
}

void SpeechState::end_utterance(std::uint64_t generation) {
  change([&](SpeechFlags& f) {
    if (f.generation != generation) return;
    f.active = false;
    f.paused = false;
  });
}

void SpeechState::clear_active_if_current(std::uint64_t generation) {
  change([&](SpeechFlags& f) {
    if (f.generation == generation) f.active = false;
  });
}

std::uint64_t SpeechState::mark_pending() {
  std::uint64_t g = 0;
  change([&](SpeechFlags& f) {
    f.paused = false;
    f.active = true;
    g = f.generation;
  });
  return g;
}

// Moving the generation on is what turns current() false for every running playback.
void SpeechState::stop() {
  change([](SpeechFlags& f) {
    ++f.generation;
    f.paused = false;
    f.active = false;
  });
}

bool SpeechState::toggle_paused() {
  bool now = false;
  change([&](SpeechFlags& f) {
    f.paused = !f.paused;
    now = f.paused;
  });
  return now;
}

void SpeechState::clear_paused() {
  change([](SpeechFlags& f) { f.paused = false; });
}

// Only the caller that flips the flag from false to true gets true; a second caller while it is
// set gets false and leaves it set.
bool SpeechState::begin_selection_capture() {
  bool began = false;
  change([&](SpeechFlags& f) {
    began = !f.capturing_selection;
    f.capturing_selection = true;
  });
  return began;
}

void SpeechState::end_selection_capture() {
  change([](SpeechFlags& f) { f.capturing_selection = false; });
}

// An all-space text returns early and keeps the previous text; otherwise only a swap runs under
// the lock.
void SpeechState::remember_spoken(std::string_view text) {
  const std::string_view trimmed = unicode::trim(text);
  if (trimmed.empty()) return;
  std::string copy(trimmed);
  with(last_spoken_, [&](std::string& t) { t.swap(copy); });
}

std::string SpeechState::last_spoken() {
  std::string copy;
  with(last_spoken_, [&](std::string& t) { copy = t; });
  return copy;
}

void SpeechState::forget_spoken() {
  with(last_spoken_, [](std::string& t) { t.clear(); });
}

bool SpeechState::begin_voice_download(const std::string& code) {
  bool began = false;
  with(voice_downloads_, [&](std::set<std::string>& codes) { began = codes.insert(code).second; });
  return began;
}

void SpeechState::end_voice_download(const std::string& code) {
  with(voice_downloads_, [&](std::set<std::string>& codes) { codes.erase(code); });
}

bool SpeechState::voice_downloading(const std::string& code) {
  bool running = false;
  with(voice_downloads_, [&](std::set<std::string>& codes) { running = codes.count(code) > 0; });
  return running;
}

}  // namespace lumora::tts
