#pragma once
// The live-typing state: the word being typed in another program, link mode, the
// suggestions the caret popup shows and the one chosen with the arrow keys. The input hook
// thread feeds it keys and clicks; the page polls it. Nothing here is ever written out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/flags.h"
#include "core/guarded.h"
#include "core/records.h"

namespace lumora::desktop {

inline constexpr std::size_t kMaxWordChars = 40;

struct TypingBuffer {
  // Room for a full word up front, so the hook thread does not allocate while typing.
  TypingBuffer() {
    current_word.reserve(4 * kMaxWordChars);
    last_word.reserve(4 * kMaxWordChars);
  }
  std::string current_word;  // UTF-8, at most kMaxWordChars characters
  std::uint64_t replace_chars = 0;
  std::string last_word;
  std::uint64_t last_word_chars = 0;
  bool in_link = false;
};

// Created once and never destroyed: detached threads may still reach them at exit.
inline Guarded<TypingBuffer>& TYPING_BUFFER = *new Guarded<TypingBuffer>();
inline Guarded<std::vector<std::string>>& SUGGESTIONS = *new Guarded<std::vector<std::string>>();

// Key codes the state machine reacts to (the values the keyboard hook hands over). They are
// this program's own tags, not X11 keycodes: key_translator.cpp maps the X11 keysyms onto them,
// so the rules here know nothing of keyboard layouts, and nothing outside the process sees them.
inline constexpr std::uint16_t kKeyBackspace = 0x08;
inline constexpr std::uint16_t kKeyTab = 0x09;
inline constexpr std::uint16_t kKeyEnter = 0x0D;
inline constexpr std::uint16_t kKeyEscape = 0x1B;
inline constexpr std::uint16_t kKeySpace = 0x20;
inline constexpr std::uint16_t kKeyLeft = 0x25;
inline constexpr std::uint16_t kKeyUp = 0x26;
inline constexpr std::uint16_t kKeyRight = 0x27;
inline constexpr std::uint16_t kKeyDown = 0x28;
// Any other key.
inline constexpr std::uint16_t kKeyOther = 0x00;
// Shift, Control, Alt and the like on their own: they change nothing until a key follows.
inline constexpr std::uint16_t kKeyModifier = 0x10;
// No character for the key.
inline constexpr std::int32_t kNoChar = -1;

enum class CharClass { whitespace, link_trigger, letter, control, other };
// "." and "-" depend on whether a word is being typed.
CharClass classify_char(char32_t c, bool word_empty);

// Modifiers held with a key (the X11 core state bits; Lock and NumLock change nothing here).
inline constexpr std::uint16_t kModShift = 0x01;
inline constexpr std::uint16_t kModControl = 0x04;
inline constexpr std::uint16_t kModAlt = 0x08;
inline constexpr std::uint16_t kModSuper = 0x40;
// A key held with one of these is a shortcut of the other program (Ctrl+A, Ctrl+Backspace,
// Alt+Tab): what it does to the text is the program's, so the word is given up.
inline constexpr std::uint16_t kShortcutMods = kModControl | kModAlt | kModSuper;

// Hook thread. `ch` is a UTF-16 unit (never a surrogate) or kNoChar; `mods` the modifiers
// held. One unit of the basic plane is enough for every letter a word here can hold: a
// character beyond it (an emoji) comes as kNoChar and leaves the word as it is.
void handle_live_typing_key(std::uint16_t key, std::int32_t ch, std::uint16_t mods = 0);
void note_pointer_click(double x, double y);

void live_typing_push_char(char32_t ch);
void live_typing_backspace();
void end_current_word();
// Ends the word and forgets the last one too: the text at the caret is no longer known.
// Waits for the buffer; not for the hook thread.
void forget_typed_word();
void dismiss_suggestions();
std::optional<std::string> take_selected_suggestion();
// Waits 18 ms, then replaces the typed word, and `extra` more characters: the Tab or line
// break that accepted it when that key also reached the other program.
void accept_suggestion_later(std::string word, std::uint64_t extra);

void set_suggestions(std::vector<std::string> words);
std::uint64_t suggestion_count();

// The word replacement in the other program, called by an accepted suggestion with the
// number of extra characters to delete; it types only into the window that still has the
// focus. Until one is set, accepting replaces nothing.
using InsertWordPort = void (*)(const std::string& word, std::uint64_t extra);
void set_insert_word_port(InsertWordPort port);

// Saturating conversion of a screen coordinate: out-of-range values give the nearest
// bound, NaN gives 0.
std::int64_t saturating_i64(double v);

}  // namespace lumora::desktop
