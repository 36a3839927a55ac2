// The live-typing state machine, driven the way the keyboard and mouse hooks drive it.

#include "desktop/live_typing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/accessibility.h"
#include "desktop/commands.h"
#include "desktop/keyboard_watch.h"
#include "core/unicode.h"

namespace lumora::desktop {
namespace {

// One key per character: control characters stand for the keys that type them.
void press(char16_t c) {
  // Control characters map to their key codes with their own values. Every other code unit goes in
  // as kKeyOther with the character.
  switch (c) {
    case u'\b': handle_live_typing_key(kKeyBackspace, 0x08); break;
    case u'\t': handle_live_typing_key(kKeyTab, 0x09); break;
    case u'\r': handle_live_typing_key(kKeyEnter, 0x0D); break;
    case 0x1B: handle_live_typing_key(kKeyEscape, 0x1B); break;
    case u' ': handle_live_typing_key(kKeySpace, 0x20); break;
    default: handle_live_typing_key(kKeyOther, static_cast<std::int32_t>(c)); break;
  }
}
void type(std::u16string_view keys) {
  for (char16_t c : keys) press(c);
}

// Tests compare differences of this counter before and after an action, never its absolute value.
std::uint64_t seq() { return USER_ACTIVITY_COUNTER.load(); }

// When the lock yields nothing, a default buffer is returned, so a broken buffer reads as empty.
TypingBuffer buffer_copy() {
  auto b = TYPING_BUFFER.lock();
  return b ? **b : TypingBuffer{};
}

class LiveTyping : public ::testing::Test {
 protected:
  // Clears the gate, popup and key-taken flags and the target pid, turns live typing on, empties
  // the buffer and removes the insert port, so nothing is inserted unless a test installs a port.
  void SetUp() override {
    WORD_REPLACEMENT_ACTIVE.store(false);
    CARET_POPUP_VISIBLE.store(false);
    ARROW_KEYS_TAKEN.store(false);
    ACCEPT_KEYS_TAKEN.store(false);
    TARGET_PID.store(0);
    toggle_live_typing(true);
    if (auto b = TYPING_BUFFER.lock()) **b = TypingBuffer{};
    set_insert_word_port(nullptr);
  }
  // Sets the list and shows the popup. Arrows act only when both hold, since an empty list counts
  // as hidden.
  void show_list(std::vector<std::string> words) {
    set_suggestions(std::move(words));
    CARET_POPUP_VISIBLE.store(true);
  }
};

// The class can depend on whether a word is under way. '.' is a link trigger only after letters
// and 'other' on an empty word, while '-' is a letter only inside a word. Whitespace covers the
// no-break, line-separator and ideographic spaces. C0, DEL and C1 codes are control, and digits
// and signs such as '§' are other.
TEST(CharClasses, FollowTheTable) {
  struct Case {
    char32_t c;
    bool word_empty;
    CharClass expected;
  };
  const Case cases[] = {
      {U' ', true, CharClass::whitespace},      {U'\t', false, CharClass::whitespace},
      {0x85, false, CharClass::whitespace},     {0xA0, false, CharClass::whitespace},
      {0x2028, false, CharClass::whitespace},   {0x3000, false, CharClass::whitespace},
      {U'@', true, CharClass::link_trigger},    {U'/', false, CharClass::link_trigger},
      {U'_', true, CharClass::link_trigger},    {U'.', false, CharClass::link_trigger},
      {U'.', true, CharClass::other},           {U'-', false, CharClass::letter},
      {U'-', true, CharClass::other},           {U'a', true, CharClass::letter},
      {U'Z', true, CharClass::letter},          {0xF8, true, CharClass::letter},  // ø
      {0xC5, true, CharClass::letter},          {0xAA, true, CharClass::letter},  // ª
      {U'1', false, CharClass::other},          {0xA7, false, CharClass::other},  // §
      {0xA1, false, CharClass::other},          {0xA9, false, CharClass::other},
      {0x01, false, CharClass::control},        {0x7F, false, CharClass::control},
      {0x9F, false, CharClass::control},        {U',', false, CharClass::other},
  };
  for (const auto& c : cases) {
    // Traces the code point as a number, so a failing case is named even for invisible characters.
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(classify_char(c.c, c.word_empty), c.expected);
  }
}

// Each case compares the word, its length in characters and the counter's movement. A space on
// nothing moves the counter 0, a backspace on nothing moves it 1, and "ab\x01" moves it 3. The
// 41st letter still moves the counter, but the word stops at 40. "hei.abc de" moves it 9 over 10
// keys.
TEST_F(LiveTyping, TypedKeysGiveTheWordAndMoveTheCounter) {
  struct Case {
    const char* name;
    std::u16string keys;
    std::string word;
    std::uint64_t seq_moves;
    bool in_link;
  };
  const std::u16string forty_one(41, u'a');
  const Case cases[] = {
      {"letters", u"Hei", "Hei", 3, false},
      {"backspace", u"Hei\b", "He", 4, false},
      {"backspace on nothing", u"\b", "", 1, false},
      {"comma ends the word", u"hei,", "", 4, false},
      {"dot after a word is a link", u"hei.", "", 4, true},
      {"letters after the dot stay out", u"hei.abc", "", 7, true},
      {"whitespace leaves link mode", u"hei.abc de", "de", 9, false},
      {"www", u"www", "", 3, true},
      {"http in capitals", u"HTTP", "", 4, true},
      {"rest of an address", u"www.x:/ab=?", "", 11, true},
      {"control in link mode", u"www\x01", "", 4, true},
      {"backspace keeps link mode", u"www\bab", "", 6, true},
      {"hyphen inside", u"e-post", "e-post", 6, false},
      {"hyphen at the start", u"ab -cd", "cd", 6, false},
      {"norwegian letters", u"\u00F8\u00E6\u00E5", "\xC3\xB8\xC3\xA6\xC3\xA5", 3, false},
      {"digit ends the word", u"abc1", "", 4, false},
      {"no-break space", u"ab\u00A0", "", 3, false},
      {"section sign", u"ab\u00A7", "", 3, false},
      {"control changes nothing", u"ab\x01", "ab", 3, false},
      {"space ends the word", u"ab ", "", 3, false},
      {"space on nothing", u" ", "", 0, false},
      {"tab ends the word", u"ab\t", "", 3, false},
      {"escape ends the word", u"ab\x1B", "", 3, false},
      {"41st letter dropped", forty_one, std::string(40, 'a'), 41, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets between cases, because the fixture's SetUp runs only once per test.
    toggle_live_typing(true);
    const std::uint64_t before = seq();
    type(c.keys);
    const LiveTypingState s = get_live_typing_state();
    EXPECT_EQ(s.current_word, c.word);
    // The count is in characters: "øæå" gives 3 although its UTF-8 form is six bytes.
    EXPECT_EQ(s.replace_chars, unicode::length(c.word));
    EXPECT_EQ(s.seq - before, c.seq_moves);
    EXPECT_EQ(buffer_copy().in_link, c.in_link);
  }
}

// A space keeps "hei" as the last word. Backspacing "du" to nothing keeps "d", the last non-empty
// form, with 1 character.
TEST_F(LiveTyping, TheLastWordOutlivesItsEnd) {
  type(u"hei ");
  TypingBuffer b = buffer_copy();
  EXPECT_EQ(b.last_word, "hei");
  EXPECT_EQ(b.last_word_chars, 3u);
  type(u"du\b\b");  // emptied by backspace: the last non-empty form stays
  b = buffer_copy();
  EXPECT_EQ(b.last_word, "d");
  EXPECT_EQ(b.last_word_chars, 1u);
}

// With live typing off, or the gate held, keys change neither the word nor the counter.
TEST_F(LiveTyping, KeysAreIgnoredWhenOffOrDuringAReplacement) {
  toggle_live_typing(false);
  std::uint64_t before = seq();
  type(u"Hei");
  EXPECT_EQ(get_live_typing_state().current_word, "");
  EXPECT_EQ(seq(), before);

  toggle_live_typing(true);
  WORD_REPLACEMENT_ACTIVE.store(true);
  before = seq();
  type(u"Hei\b");
  EXPECT_EQ(get_live_typing_state().current_word, "");
  EXPECT_EQ(seq(), before);
}

// -1 stands for no choice. With three rows, Down goes 0, 1, 2 and wraps to 0, and Up from 0
// chooses none. Right and Left act like Down and Up once a row is chosen. With none chosen, Right,
// Up and Left leave both the choice and the counter alone.
TEST_F(LiveTyping, ArrowKeysMoveTheChoiceOnlyWhileTheListIsShown) {
  struct Step {
    std::uint16_t key;
    std::int64_t index;
    std::uint64_t seq_moves;
  };
  struct Case {
    const char* name;
    bool shown;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"down chooses the first", true, {{kKeyDown, 0, 1}}},
      {"down wraps", true, {{kKeyDown, 0, 1}, {kKeyDown, 1, 1}, {kKeyDown, 2, 1}, {kKeyDown, 0, 1}}},
      {"up from the first chooses none", true, {{kKeyDown, 0, 1}, {kKeyUp, -1, 1}}},
      {"left like up", true, {{kKeyDown, 0, 1}, {kKeyRight, 1, 1}, {kKeyLeft, 0, 1}}},
      {"right with none does nothing", true, {{kKeyRight, -1, 0}, {kKeyUp, -1, 0}, {kKeyLeft, -1, 0}}},
      {"hidden list ignores arrows", false, {{kKeyDown, -1, 0}, {kKeyRight, -1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_suggestions({"a", "b", "c"});
    // Each case starts with no row chosen.
    ACTIVE_SUGGESTION.store(-1);
    CARET_POPUP_VISIBLE.store(c.shown);
    for (const auto& step : c.steps) {
      const std::uint64_t before = seq();
      handle_live_typing_key(step.key, kNoChar);
      const LiveTypingState s = get_live_typing_state();
      EXPECT_EQ(s.active_index.has_value() ? static_cast<std::int64_t>(*s.active_index) : -1, step.index);
      EXPECT_EQ(s.seq - before, step.seq_moves);
    }
  }
}

TEST_F(LiveTyping, AnEmptyListCountsAsHidden) {
  show_list({});
  handle_live_typing_key(kKeyDown, kNoChar);
  EXPECT_FALSE(get_live_typing_state().active_index.has_value());
}

// Typing a letter drops the chosen row and still extends the word.
TEST_F(LiveTyping, ALetterResetsTheChoice) {
  show_list({"a", "b"});
  handle_live_typing_key(kKeyDown, kNoChar);
  type(u"x");
  EXPECT_FALSE(get_live_typing_state().active_index.has_value());
  EXPECT_EQ(get_live_typing_state().current_word, "x");
}

// Shared record of insert-port calls and the time of the last one. The condition variable lets a
// test wait for an insertion made on another thread.
struct Inserted {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<std::string, std::uint64_t>> calls;
  std::chrono::steady_clock::time_point at;
};
// A function-local static, so record_insert can reach it without captures when installed as the
// port.
Inserted& inserted() {
  static Inserted i;
  return i;
}
// Appends under the mutex and wakes waiters, so wait_for sees the call and its timestamp together.
void record_insert(const std::string& word, std::uint64_t extra) {
  std::lock_guard<std::mutex> l(inserted().m);
  inserted().calls.emplace_back(word, extra);
  inserted().at = std::chrono::steady_clock::now();
  inserted().cv.notify_all();
}

// Two Downs choose row 1, "heia". Accepting empties the list and the choice but leaves "he" to the
// replacement. The port is called once with extra 1 and no sooner than 18 ms after the key.
TEST_F(LiveTyping, TabOrEnterOnAChosenSuggestionReplacesTheWordLater) {
  for (std::uint16_t key : {kKeyTab, kKeyEnter}) {
    SCOPED_TRACE(key);
    // Rerun for each key so state left by the Tab pass does not reach the Enter pass.
    SetUp();
    {
      std::lock_guard<std::mutex> l(inserted().m);
      inserted().calls.clear();
    }
    set_insert_word_port(record_insert);
    type(u"he");
    show_list({"hei", "heia"});
    handle_live_typing_key(kKeyDown, kNoChar);
    handle_live_typing_key(kKeyDown, kNoChar);
    const auto pressed = std::chrono::steady_clock::now();
    handle_live_typing_key(key, 0x09);

    EXPECT_EQ(suggestion_count(), 0u);
    EXPECT_FALSE(get_live_typing_state().active_index.has_value());
    EXPECT_EQ(get_live_typing_state().current_word, "he");  // the replacement empties it

    std::unique_lock<std::mutex> l(inserted().m);
    // Waits up to 5 seconds for the insertion from the other thread.
    ASSERT_TRUE(inserted().cv.wait_for(l, std::chrono::seconds(5), [] { return !inserted().calls.empty(); }));
    ASSERT_EQ(inserted().calls.size(), 1u);
    EXPECT_EQ(inserted().calls[0].first, "heia");
    EXPECT_EQ(inserted().calls[0].second, 1u);
    EXPECT_GE(inserted().at - pressed, std::chrono::milliseconds(18));
  }
}

// A shown list wants the arrows only; a chosen row also wants the accept keys. With
// ACCEPT_KEYS_TAKEN the Tab never reached the other program, so the port gets extra 0, and
// accepting releases both key sets.
TEST_F(LiveTyping, KeysHeldFromTheOtherProgramChooseAndAcceptWithoutAnExtraCharacter) {
  {
    std::lock_guard<std::mutex> l(inserted().m);
    inserted().calls.clear();
  }
  set_insert_word_port(record_insert);
  type(u"he");
  show_list({"hei", "heia"});
  EXPECT_EQ(key_grab_wish(), (KeyGrabWish{true, false}));
  ARROW_KEYS_TAKEN.store(true);
  handle_live_typing_key(kKeyDown, kNoChar);
  EXPECT_EQ(key_grab_wish(), (KeyGrabWish{true, true}));
  ACCEPT_KEYS_TAKEN.store(true);
  handle_live_typing_key(kKeyRight, kNoChar);
  EXPECT_EQ(get_live_typing_state().active_index, 1u);
  handle_live_typing_key(kKeyTab, 0x09);
  EXPECT_EQ(key_grab_wish(), (KeyGrabWish{false, false}));  // accepting lets the keys go
  std::unique_lock<std::mutex> l(inserted().m);
  ASSERT_TRUE(inserted().cv.wait_for(l, std::chrono::seconds(5), [] { return !inserted().calls.empty(); }));
  EXPECT_EQ(inserted().calls[0], (std::pair<std::string, std::uint64_t>{"heia", 0}));
}

// Arrows are wanted only while live typing is on and the list is shown and non-empty. The accept
// keys are wanted only when a row is also chosen.
TEST_F(LiveTyping, TheKeysWantedFollowTheListAndTheChoice) {
  struct Case {
    const char* name;
    bool enabled, visible;
    std::vector<std::string> list;
    std::int64_t choice;
    KeyGrabWish wish;
  };
  const Case cases[] = {
      {"list shown, nothing chosen", true, true, {"a", "b"}, -1, {true, false}},
      {"a row chosen", true, true, {"a", "b"}, 1, {true, true}},
      {"popup hidden", true, false, {"a", "b"}, 1, {false, false}},
      {"list empty", true, true, {}, -1, {false, false}},
      {"live typing off", false, true, {"a"}, 0, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_suggestions(c.list);
    ACTIVE_SUGGESTION.store(c.choice);
    CARET_POPUP_VISIBLE.store(c.visible);
    LIVE_TYPING_ENABLED.store(c.enabled);
    EXPECT_EQ(key_grab_wish(), c.wish);
  }
  // Turns live typing back on after the last case turned it off.
  LIVE_TYPING_ENABLED.store(true);
}

// When an arrow reaches the other program it moves that caret, so the word ends. A held Down or a
// shared Left on a shown list chooses a row and keeps "he". Left, Right with no row, and
// Shift+Down end the word even with the keys held.
TEST_F(LiveTyping, KeysThatMoveTheOtherProgramsCaretEndTheWord) {
  struct Case {
    const char* name;
    bool shown;
    bool taken;  // the display holds the popup's keys
    std::uint16_t key;
    std::uint16_t mods;
    std::string word_after;
  };
  const Case cases[] = {
      {"up without the list", false, false, kKeyUp, 0, ""},
      {"down without the list", false, false, kKeyDown, 0, ""},
      {"left without the list", false, false, kKeyLeft, 0, ""},
      {"right without the list", false, false, kKeyRight, 0, ""},
      {"left is never held", true, true, kKeyLeft, 0, ""},
      {"right with no row chosen is not held", true, true, kKeyRight, 0, ""},
      {"shift+down selects text there", true, true, kKeyDown, kModShift, ""},
      {"held down chooses instead", true, true, kKeyDown, 0, "he"},
      {"shared left chooses as before", true, false, kKeyLeft, 0, "he"},
      {"a lone modifier key changes nothing", false, false, kKeyModifier, 0, "he"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh state for each case, since the cases below depend on the key-taken flags and the list.
    SetUp();
    type(u"he");
    if (c.shown) show_list({"hei", "heia"});
    ARROW_KEYS_TAKEN.store(c.taken);
    handle_live_typing_key(c.key, kNoChar, c.mods);
    EXPECT_EQ(get_live_typing_state().current_word, c.word_after);
  }
}

// Control, Alt and Super combinations end the word and clear the last word, while tracking picks
// up again at the next word's first letter. Mod5 (0x80) is not treated as a shortcut: AltGr+'j'
// adds 'j'.
TEST_F(LiveTyping, ShortcutsOfTheOtherProgramGiveTheWordUp) {
  struct Case {
    const char* name;
    std::uint16_t key;
    std::int32_t ch;
    std::uint16_t mods;
  };
  const Case cases[] = {
      {"ctrl+backspace deletes the word there", kKeyBackspace, 0x08, kModControl},
      {"ctrl+a selects everything", kKeyOther, 0x01, kModControl},
      {"alt+tab goes to another window", kKeyTab, 0x09, kModAlt},
      {"super+letter", kKeyOther, 'e', kModSuper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    type(u"hus");
    handle_live_typing_key(c.key, c.ch, c.mods);
    const TypingBuffer b = buffer_copy();
    EXPECT_EQ(b.current_word, "");
    EXPECT_EQ(b.last_word, "");  // nothing of it is replaced later
    // The next word is followed from its first letter.
    type(u"bil");
    EXPECT_EQ(get_live_typing_state().current_word, "bil");
  }
  // AltGr (Mod5) types characters, as on the Norwegian layout's @ and {.
  SetUp();
  type(u"he");
  handle_live_typing_key(kKeyOther, 'j', 0x80);
  EXPECT_EQ(get_live_typing_state().current_word, "hej");
}

// Focus on a secret field for the target pid drops the word at once and keeps none while typing.
// Another pid is followed. A notice about a different pid leaves the editor blocked (" x" gives
// nothing), and only the editor's own notice lifts it.
TEST_F(LiveTyping, APasswordFieldKeepsNoWord) {
  constexpr std::uint32_t kEditor = 4242, kOther = 4343;
  TARGET_PID.store(kEditor);
  type(u"hem");
  note_accessible_focus(kEditor, true);
  EXPECT_EQ(buffer_copy().current_word, "");  // the word before goes at once
  type(u"hemmelig");
  EXPECT_EQ(buffer_copy().current_word, "");
  EXPECT_EQ(buffer_copy().last_word, "");
  // Another program's keys are followed; so are the editor's once its focus left the field.
  TARGET_PID.store(kOther);
  type(u"hei");
  EXPECT_EQ(get_live_typing_state().current_word, "hei");
  TARGET_PID.store(kEditor);
  note_accessible_focus(kOther, false);
  type(u" x");
  EXPECT_EQ(get_live_typing_state().current_word, "");
  note_accessible_focus(kEditor, false);
  type(u"ja");
  EXPECT_EQ(get_live_typing_state().current_word, "ja");
}

// Losing the target clears both words and the list, and leaves no keys wanted.
TEST_F(LiveTyping, ALostTargetEndsTheWordAndTheList) {
  type(u"skol");
  show_list({"skole"});
  ACTIVE_SUGGESTION.store(0);
  note_target_lost();
  const TypingBuffer b = buffer_copy();
  EXPECT_EQ(b.current_word, "");
  EXPECT_EQ(b.last_word, "");
  EXPECT_EQ(suggestion_count(), 0u);
  EXPECT_EQ(key_grab_wish(), (KeyGrabWish{false, false}));
}

// Without a chosen row, Tab or Enter only end the word. A shown list stays, and no insertion is
// started.
TEST_F(LiveTyping, TabOrEnterWithoutAChoiceOnlyEndTheWord) {
  set_insert_word_port(record_insert);
  {
    std::lock_guard<std::mutex> l(inserted().m);
    inserted().calls.clear();
  }
  for (bool shown : {true, false}) {
    for (std::uint16_t key : {kKeyTab, kKeyEnter}) {
      type(u"ab");
      if (shown) {
        show_list({"abc"});
      } else {
        set_suggestions({});
        CARET_POPUP_VISIBLE.store(false);
      }
      handle_live_typing_key(key, 0x0D);
      EXPECT_EQ(get_live_typing_state().current_word, "");
      EXPECT_EQ(suggestion_count(), shown ? 1u : 0u);
    }
  }
  // A chosen suggestion afterwards marks the end: an insert the keys above had started would
  // have been waiting since before it, so the marker arrives alone or not at all.
  type(u" mar");
  show_list({"markør"});
  handle_live_typing_key(kKeyDown, kNoChar);
  handle_live_typing_key(kKeyTab, 0x09);
  std::unique_lock<std::mutex> l(inserted().m);
  ASSERT_TRUE(inserted().cv.wait_for(l, std::chrono::seconds(5), [] {
    for (const auto& c : inserted().calls) {
      if (c.first == "markør") return true;
    }
    return false;
  }));
  ASSERT_EQ(inserted().calls.size(), 1u);
  EXPECT_EQ(inserted().calls[0].first, "markør");
}

// Escape with the list shown clears the list, word, length and choice, and moves the counter once.
TEST_F(LiveTyping, EscapeWithTheListDismissesIt) {
  type(u"www");  // link mode survives the dismissal
  type(u" ab");
  show_list({"abc", "abd"});
  handle_live_typing_key(kKeyDown, kNoChar);
  const std::uint64_t before = seq();
  press(0x1B);
  const LiveTypingState s = get_live_typing_state();
  EXPECT_EQ(suggestion_count(), 0u);
  EXPECT_EQ(s.current_word, "");
  EXPECT_EQ(s.replace_chars, 0u);
  EXPECT_FALSE(s.active_index.has_value());
  EXPECT_EQ(s.seq, before + 1);
}

// A choice still inside the new list survives: index 2 stays with three or four rows and is reset
// to -1 for one or none. Replacing the list never moves the counter.
TEST_F(LiveTyping, ANewListResetsAChoiceItNoLongerHas) {
  struct Case {
    std::vector<std::string> list;
    std::int64_t expected;
  };
  const Case cases[] = {{{"a"}, -1}, {{}, -1}, {{"a", "b", "c"}, 2}, {{"a", "b", "c", "d"}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.size());
    set_suggestions({"x", "y", "z"});
    ACTIVE_SUGGESTION.store(2);
    const std::uint64_t before = seq();
    set_suggestions(c.list);
    EXPECT_EQ(ACTIVE_SUGGESTION.load(), c.expected);
    EXPECT_EQ(seq(), before);
  }
}

// While the test holds the buffer, keys, end_current_word and the click are lost instead of
// waiting. The state reads an empty word and length, but flags and choice held outside the buffer
// are still reported. dismiss_suggestions still moves the counter, and once released the buffer
// still holds "Hei".
TEST_F(LiveTyping, ABusyBufferLosesTheEventAndReadsEmpty) {
  type(u"Hei");
  ACTIVE_SUGGESTION.store(1);
  const std::uint64_t before = seq();
  {
    auto held = TYPING_BUFFER.lock();
    ASSERT_TRUE(held);
    type(u"x\b");
    end_current_word();
    note_pointer_click(300, 300);
    const LiveTypingState s = get_live_typing_state();
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.trusted);
    EXPECT_EQ(s.current_word, "");
    EXPECT_EQ(s.replace_chars, 0u);
    EXPECT_EQ(s.active_index, std::optional<std::uint64_t>(1));
    EXPECT_EQ(s.seq, before);
    dismiss_suggestions();  // moves the counter even when it cannot reach the word
    EXPECT_EQ(seq(), before + 1);
  }
  EXPECT_EQ(get_live_typing_state().current_word, "Hei");
}

// With the list locked elsewhere, the count reads 0 and no suggestion is taken, so the choice
// stays at 0.
TEST_F(LiveTyping, ABusyListGivesNothing) {
  show_list({"a", "b"});
  ACTIVE_SUGGESTION.store(0);
  auto held = SUGGESTIONS.lock();
  ASSERT_TRUE(held);
  EXPECT_EQ(suggestion_count(), 0u);
  EXPECT_EQ(take_selected_suggestion(), std::nullopt);
  EXPECT_EQ(ACTIVE_SUGGESTION.load(), 0);
}

// Both directions clear the word, list, choice and link mode, and move the counter by one.
TEST_F(LiveTyping, ToggleClearsTheWordTheListAndLinkMode) {
  for (bool enabled : {false, true}) {
    type(u"www");
    show_list({"a"});
    ACTIVE_SUGGESTION.store(0);
    // The comma expression sets both fields under the same lock.
    if (auto b = TYPING_BUFFER.lock()) (*b)->current_word = "ab", (*b)->replace_chars = 2;
    const std::uint64_t before = seq();
    const LiveTypingState s = toggle_live_typing(enabled);
    EXPECT_EQ(s.enabled, enabled);
    EXPECT_EQ(s.current_word, "");
    EXPECT_EQ(s.replace_chars, 0u);
    EXPECT_FALSE(s.active_index.has_value());
    EXPECT_EQ(s.seq, before + 1);
    EXPECT_EQ(suggestion_count(), 0u);
    EXPECT_FALSE(buffer_copy().in_link);
  }
}

// The anchor takes the click's coordinates truncated (300.7 → 300). A click with 1 in either
// coordinate leaves the anchor at 420,320, while (2, 2) moves it. Ending " ab" moves the counter
// 1, "www" moves it 3 more, and the second click, with no word to end, adds nothing.
TEST_F(LiveTyping, AClickEndsTheWordAndMovesTheAnchor) {
  struct Case {
    double x, y;
    std::int64_t anchor_x, anchor_y;
  };
  const Case cases[] = {{300.7, 200.2, 300, 200}, {1, 500, 420, 320}, {500, 1, 420, 320}, {2, 2, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    CARET_ANCHOR.x.store(420);
    CARET_ANCHOR.y.store(320);
    type(u" ab");
    const std::uint64_t before = seq();
    note_pointer_click(c.x, c.y);
    EXPECT_EQ(CARET_ANCHOR.x.load(), c.anchor_x);
    EXPECT_EQ(CARET_ANCHOR.y.load(), c.anchor_y);
    EXPECT_EQ(get_live_typing_state().current_word, "");
    EXPECT_EQ(seq(), before + 1);
    EXPECT_EQ(buffer_copy().last_word, "ab");
    type(u"www");
    note_pointer_click(c.x, c.y);  // leaves link mode; no word to end
    EXPECT_FALSE(buffer_copy().in_link);
    EXPECT_EQ(seq(), before + 4);
  }
}

// A holder that throws while the lock is held leaves the lock broken: both try_lock and lock then
// give no value.
TEST(Guarded, AHolderThatThrowsBreaksTheLock) {
  Guarded<int> g;
  try {
    auto a = g.lock();
    **a = 1;
    throw std::runtime_error("halfway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(g.try_lock().has_value());
  EXPECT_FALSE(g.lock().has_value());
}

// NaN becomes 0, values past the range clamp to its ends, and fractions are truncated toward zero,
// so 12.9 → 12 and -12.9 → -12.
TEST(SaturatingI64, ClampsAndTruncates) {
  struct Case {
    double v;
    std::int64_t expected;
  };
  const Case cases[] = {{std::nan(""), 0},
                        {1e30, std::numeric_limits<std::int64_t>::max()},
                        {-1e30, std::numeric_limits<std::int64_t>::min()},
                        {12.9, 12},
                        {-12.9, -12}};
  for (const auto& c : cases) EXPECT_EQ(saturating_i64(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace lumora::desktop
