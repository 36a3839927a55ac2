/*
 * Tracks the word typed in another program and the caret popup's suggestion list with its chosen
 * row. handle_live_typing_key passes each key through handle_key, which updates the word buffer
 * and selection index. sync_key_grab then asks the display adapter to hold or release keys to
 * match. TYPING_BUFFER and SUGGESTIONS are shared with the page's polling; the hook-thread paths
 * use try_lock, so a busy lock drops the event rather than waiting. Most changes bump
 * USER_ACTIVITY_COUNTER, which get_live_typing_state reports as seq.
 */
#include "desktop/live_typing.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "desktop/accessibility.h"
#include "desktop/commands.h"
#include "desktop/keyboard_watch.h"
#include "core/unicode.h"

namespace lumora::desktop {

namespace {

// Null until set_insert_word_port; atomic so the detached accept thread loads it without a lock.
std::atomic<InsertWordPort> insert_word_port{nullptr};

void bump_activity() { USER_ACTIVITY_COUNTER.fetch_add(1); }

// A dot counts only inside a word: typing "ab." switches to link mode at the dot, while a dot with
// no word falls to other.
bool is_link_trigger(char32_t c, bool word_empty) {
  switch (c) {
    case U'&': case U'/': case U':': case U'=': case U'?': case U'@': case U'_':
      return true;
    case U'.':
      return !word_empty;
    default:
      return false;
  }
}

// A dash counts as a letter only inside a word, so "re-use" stays one word. Below 0xAA only ASCII
// letters pass; above it the Unicode alphabetic property decides.
bool is_letter(char32_t c, bool word_empty) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  if (c == U'-') return !word_empty;
  return c >= 0xAA && unicode::is_alphabetic(c);
}

// Control characters never change the word in live_typing_push_char.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Only ASCII capitals lower-case to these ASCII words, so an ASCII comparison is exact.
bool is_link_word(const std::string& w) {
  // Only words of 3 to 5 bytes can be one of the three, so others are rejected before copying.
  if (w.size() < 3 || w.size() > 5) return false;
  std::string lower = w;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "http" || lower == "https" || lower == "www";
}

// Removes one UTF-8 character: continuation bytes are popped until a lead byte goes. For "é" (C3
// A9), A9 goes first, then C3 ends the loop; an empty string is left alone.
void pop_last_char(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

void clear_word(TypingBuffer& b) {
  b.current_word.clear();
  b.replace_chars = 0;
}

}  // namespace

// 2^63 is exact as a double, so v >= kTop catches everything past the maximum, and -2^63 maps to
// min exactly. In-range values truncate toward zero: 12.9 gives 12, -12.9 gives -12.
std::int64_t saturating_i64(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kTop = 9223372036854775808.0;  // 2^63
  if (v >= kTop) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kTop) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// Each character gets the first class that matches, in this order.
CharClass classify_char(char32_t c, bool word_empty) {
  if (unicode::is_white_space(c)) return CharClass::whitespace;
  if (is_link_trigger(c, word_empty)) return CharClass::link_trigger;
  if (is_letter(c, word_empty)) return CharClass::letter;
  if (is_control(c)) return CharClass::control;
  return CharClass::other;
}

void live_typing_push_char(char32_t ch) {
  // A character arriving while the buffer is locked elsewhere is dropped, and the selection and
  // counter stay as they were.
  auto buffer = TYPING_BUFFER.try_lock();
  if (!buffer) return;
  TypingBuffer& b = **buffer;
  const CharClass cls = classify_char(ch, b.current_word.empty());
  if (cls == CharClass::whitespace) {
    b.in_link = false;
    b.current_word.clear();
  } else if (cls == CharClass::link_trigger) {
    b.in_link = true;
    b.current_word.clear();
  } else if (b.in_link) {
    if (cls != CharClass::control) b.current_word.clear();
  } else if (cls == CharClass::letter) {
    // Letters past kMaxWordChars are dropped but the word goes on, so a 45-letter word keeps its
    // first 40.
    if (unicode::length(b.current_word) < kMaxWordChars) unicode::append_utf8(b.current_word, ch);
    // Typing h, t, t, p switches to link mode at the p and empties the word.
    if (is_link_word(b.current_word)) {
      b.in_link = true;
      b.current_word.clear();
    }
  } else if (cls == CharClass::other) {
    b.current_word.clear();
  }
  b.replace_chars = unicode::length(b.current_word);
  // last_word keeps the most recent non-empty word after the word is cleared.
  if (!b.current_word.empty()) {
    b.last_word = b.current_word;
    b.last_word_chars = b.replace_chars;
  }
  ACTIVE_SUGGESTION.store(-1);
  bump_activity();
}

void live_typing_backspace() {
  auto buffer = TYPING_BUFFER.try_lock();
  if (!buffer) return;
  TypingBuffer& b = **buffer;
  // Backspace on an empty word changes nothing, and last_word keeps its value.
  pop_last_char(b.current_word);
  b.replace_chars = unicode::length(b.current_word);
  if (!b.current_word.empty()) {
    b.last_word = b.current_word;
    b.last_word_chars = b.replace_chars;
  }
  bump_activity();
}

void end_current_word() {
  auto buffer = TYPING_BUFFER.try_lock();
  if (!buffer) return;
  TypingBuffer& b = **buffer;
  b.in_link = false;
  if (!b.current_word.empty()) {
    clear_word(b);
    bump_activity();
  }
}

void forget_typed_word() {
  if (auto buffer = TYPING_BUFFER.lock()) {
    TypingBuffer& b = **buffer;
    clear_word(b);
    b.last_word.clear();
    b.last_word_chars = 0;
    b.in_link = false;
  }
  bump_activity();
}

// The hook thread's form: a busy buffer loses the event, as everywhere on that thread.
static void give_up_word() {
  auto buffer = TYPING_BUFFER.try_lock();
  if (!buffer) return;
  TypingBuffer& b = **buffer;
  // had records whether anything is lost, so the counter moves only on a real change.
  const bool had = !b.current_word.empty() || !b.last_word.empty() || b.in_link;
  clear_word(b);
  b.last_word.clear();
  b.last_word_chars = 0;
  b.in_link = false;
  if (had) bump_activity();
}

void dismiss_suggestions() {
  set_suggestions({});
  // The list is emptied even when the buffer is busy; only the word clearing is skipped then.
  if (auto buffer = TYPING_BUFFER.try_lock()) clear_word(**buffer);
  bump_activity();
}

void note_pointer_click(double x, double y) {
  // Clicks at or below 1 on either axis leave the anchor as it was; the word ends either way.
  if (x > 1 && y > 1) {
    CARET_ANCHOR.x.store(saturating_i64(x));
    CARET_ANCHOR.y.store(saturating_i64(y));
  }
  end_current_word();
}

std::optional<std::string> take_selected_suggestion() {
  const std::int64_t idx = ACTIVE_SUGGESTION.load();
  if (idx < 0) return std::nullopt;
  auto list = SUGGESTIONS.try_lock();
  // The index was read without the lock, so it is rechecked against the list size; a busy list or
  // stale index yields nullopt and leaves the list alone.
  if (!list || static_cast<std::uint64_t>(idx) >= (*list)->size()) return std::nullopt;
  std::string word = (**list)[static_cast<std::size_t>(idx)];
  (*list)->clear();
  LISTED_SUGGESTIONS.store(0);
  ACTIVE_SUGGESTION.store(-1);
  return word;
}

void set_insert_word_port(InsertWordPort port) { insert_word_port.store(port); }

void accept_suggestion_later(std::string word, std::uint64_t extra) {
  std::this_thread::sleep_for(std::chrono::milliseconds(18));
  if (auto port = insert_word_port.load()) port(word, extra);
}

void set_suggestions(std::vector<std::string> words) {
  auto list = SUGGESTIONS.try_lock();
  if (!list) return;
  **list = std::move(words);
  LISTED_SUGGESTIONS.store((*list)->size());
  const std::int64_t idx = ACTIVE_SUGGESTION.load();
  // A chosen row past the new end is dropped: index 4 with a 3-word list becomes -1. A busy list
  // discards the new words entirely.
  if ((*list)->empty() || idx >= static_cast<std::int64_t>((*list)->size())) ACTIVE_SUGGESTION.store(-1);
}

std::uint64_t suggestion_count() {
  auto list = SUGGESTIONS.try_lock();
  // A busy list reads as empty, which handle_key treats as no list shown.
  return list ? (*list)->size() : 0;
}

static void start_accept_thread(std::string word, std::uint64_t extra) {
  try {
    std::thread(accept_suggestion_later, std::move(word), extra).detach();
  } catch (...) {
    // No thread to be had: the suggestion is lost, the keyboard must not be.
  }
}

// Where Lumora holds the arrows, Tab and Enter (see keyboard_watch.h) they reach only the
// popup; where it cannot, they also reach the other program, which then moves its caret or
// types a tab, and accepting deletes that tab too. An arrow that moves the other program's
// caret away from the end of the word gives the word up: a replacement would delete at the
// wrong place.
static void handle_key(std::uint16_t key, std::int32_t ch, std::uint16_t mods) {
  if (key == kKeyModifier) return;
  if (typing_into_password_field()) {
    // Nothing typed into a password field is kept, not even for a moment.
    give_up_word();
    return;
  }
  if (mods & kShortcutMods) {
    give_up_word();
    return;
  }
  // A hidden popup counts as no list, so the arrows then end the word instead of choosing rows.
  const std::uint64_t n = CARET_POPUP_VISIBLE.load() ? suggestion_count() : 0;
  const bool list_shown = n > 0;
  const std::int64_t idx = ACTIVE_SUGGESTION.load();
  // Shift with an arrow selects text there, Shift+Tab goes back: not the popup's keys.
  const bool plain = (mods & kModShift) == 0;
  // The list is shown but the arrows are not held, so they reach the other program as well.
  const bool shared_keys = list_shown && !ARROW_KEYS_TAKEN.load();
  const bool accept_taken = list_shown && idx >= 0 && ACCEPT_KEYS_TAKEN.load();

  switch (key) {
    case kKeyUp:
      // Up from row 0 gives -1, no row chosen; with none chosen it does nothing, and it never
      // wraps.
      if (!plain || !list_shown) {
        end_current_word();
      } else if (idx >= 0) {
        ACTIVE_SUGGESTION.store(idx - 1);
        bump_activity();
      }
      return;
    case kKeyLeft:
      // Left steps back only while the arrows are shared; when they are held, or with Shift, the
      // word ends.
      if (!plain || !shared_keys) {
        end_current_word();
      } else if (idx >= 0) {
        ACTIVE_SUGGESTION.store(idx - 1);
        bump_activity();
      }
      return;
    case kKeyDown:
      if (!plain || !list_shown) {
        end_current_word();
      } else if (idx >= 0) {
        // Down wraps: with n = 3, row 2 goes to row 0.
        ACTIVE_SUGGESTION.store((idx + 1) % static_cast<std::int64_t>(n));
        bump_activity();
      } else {
        ACTIVE_SUGGESTION.store(0);
        bump_activity();
      }
      return;
    case kKeyRight:
      if (plain && idx >= 0 && (accept_taken || shared_keys)) {
        ACTIVE_SUGGESTION.store((idx + 1) % static_cast<std::int64_t>(n));
        bump_activity();
      } else if (!plain || !shared_keys) {
        end_current_word();
      }
      return;
    case kKeyTab:
    case kKeyEnter:
      if (plain && list_shown && idx >= 0) {
        // Read before taking the word: taking it lets the keys go.
        const std::uint64_t extra = accept_taken ? 0 : 1;
        // A failed take (busy list or stale row) falls through to ending the word.
        if (auto word = take_selected_suggestion()) {
          start_accept_thread(std::move(*word), extra);
          return;
        }
      }
      end_current_word();
      return;
    case kKeyEscape:
      // Escape with a list shown empties it and the word; otherwise it only ends the word.
      if (list_shown) dismiss_suggestions();
      else end_current_word();
      return;
    case kKeySpace:
      end_current_word();
      return;
    case kKeyBackspace:
      live_typing_backspace();
      return;
    default:
      if (ch != kNoChar) live_typing_push_char(static_cast<char32_t>(ch));
      return;
  }
}

void handle_live_typing_key(std::uint16_t key, std::int32_t ch, std::uint16_t mods) {
  // While a word replacement is in progress or live typing is off, keys are ignored and the grab
  // is not synced.
  if (WORD_REPLACEMENT_ACTIVE.load() || !LIVE_TYPING_ENABLED.load()) return;
  handle_key(key, ch, mods);
  // Synced after every handled key, since the list or chosen row may have changed which keys are
  // wanted.
  sync_key_grab();
}

LiveTypingState toggle_live_typing(bool enabled) {
  LIVE_TYPING_ENABLED.store(enabled);
  // lock waits, so toggling always clears the word; switching off also makes key_grab_wish want no
  // keys.
  if (auto buffer = TYPING_BUFFER.lock()) {
    clear_word(**buffer);
    (*buffer)->in_link = false;
  }
  set_suggestions({});
  bump_activity();
  sync_key_grab();
  return get_live_typing_state();
}

LiveTypingState get_live_typing_state() {
  LiveTypingState s;
  s.enabled = LIVE_TYPING_ENABLED.load();
  s.trusted = true;  // X11 lets any client observe input: there is no permission to lack
  if (auto buffer = TYPING_BUFFER.try_lock()) {
    s.current_word = (*buffer)->current_word;
    s.replace_chars = (*buffer)->replace_chars;
  }
  const std::int64_t idx = ACTIVE_SUGGESTION.load();
  if (idx >= 0) s.active_index = static_cast<std::uint64_t>(idx);
  s.seq = USER_ACTIVITY_COUNTER.load();
  return s;
}

}  // namespace lumora::desktop
