#pragma once
// The speech state of one program. Its flags: whether an utterance is under way, whether it
// is paused, its generation (a newer utterance or a stop moves it on, which ends every older
// playback) and whether a selection is being captured for speaking; they sit behind one lock,
// so an ending utterance never clears the flags of a newer one and no reader sees them
// half-changed. Beside them the text last read aloud (for saving it as a file) and the
// languages whose voice downloads in the background.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/guarded.h"

namespace lumora::tts {

struct SpeechFlags {
  bool active = false;
  bool paused = false;
  std::uint64_t generation = 0;
  bool capturing_selection = false;
};

class SpeechState {
 public:
  // One consistent copy of the flags.
  SpeechFlags read();
  // No newer utterance and no stop since `generation` began.
  bool current(std::uint64_t generation);

  std::uint64_t begin_utterance();                  // a new generation, active set
  void end_utterance(std::uint64_t generation);     // both flags cleared if still current
  void clear_active_if_current(std::uint64_t generation);
  // Active set and paused cleared without a new generation; answers the current one.
  std::uint64_t mark_pending();
  void stop();  // a new generation with both flags cleared
  // Flips the pause flag and answers its new value.
  bool toggle_paused();
  void clear_paused();

  // False when a capture is under way already.
  bool begin_selection_capture();
  void end_selection_capture();

  // Kept trimmed; an empty text changes nothing.
  void remember_spoken(std::string_view text);
  std::string last_spoken();
  void forget_spoken();

  // False when that language downloads already.
  bool begin_voice_download(const std::string& code);
  void end_voice_download(const std::string& code);
  bool voice_downloading(const std::string& code);

 private:
  // Holders only copy, swap or insert values: at most running out of memory throws, before
  // anything changed.
  template <class Fn>
  void change(Fn fn) {
    with(flags_, fn);
  }
  template <class T, class Fn>
  static void with(Guarded<T>& g, Fn fn) {
    if (auto held = g.lock()) fn(**held);
  }
  Guarded<SpeechFlags> flags_;
  Guarded<std::string> last_spoken_;
  Guarded<std::set<std::string>> voice_downloads_;
};

}  // namespace lumora::tts
