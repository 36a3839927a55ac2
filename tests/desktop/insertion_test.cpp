// Word insertion, the selected text and the clipboard, against fake keys, clipboard, focus
// and sleeps that write one timeline.

#include "desktop/insertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/flags.h"
#include "desktop/live_typing.h"

namespace lumora::desktop {
namespace {

// The only window id the fake's state() treats as existing; any other id, including 0, reads as
// gone.
constexpr std::uint64_t kTarget = 0x400001;

// Stands in for all four desktop ports at once. Every key, clipboard write, focus activation and
// sleep is appended to one log, so a test can compare the whole order of side effects as a single
// vector.
class FakeDesktop : public Keyboard, public Clipboard, public FocusControl, public Sleeper {
 public:
  // ---- what the fakes hold
  std::optional<std::string> clipboard = std::string();  // nullopt: unreachable
  // The primary selection. read_primary always succeeds with it, and a Shift+Insert entry in the
  // log shows its value at the moment the key went out.
  std::string primary;
  // When false, write fails with kClipboardSetFailed. Nothing is logged and the clipboard keeps
  // its old text.
  bool clipboard_writable = true;
  TargetState target_state = TargetState::focused;
  // The state after the first look (e.g. the window closes during the replacement).
  std::optional<TargetState> later_state;
  // Returned by is_terminal for every window. The tests show that a true value switches insertion
  // to the primary selection and Shift+Insert.
  bool terminal = false;
  // Text the "other program" puts on the clipboard when it gets the copy key.
  std::string selection;
  // The shared timeline that all of the fake's methods append to, in call order.
  std::vector<std::string> log;
  // Jobs handed to the spawn port wait here instead of running on threads, so a test decides when
  // the delayed restore runs and sees its entries on their own.
  std::vector<std::function<void()>> spawned;
  // The live-typing gate as each key went out.
  std::vector<std::uint32_t> gate_at_keys;

  // Records the gate before logging, so the tests can see whether every key went out while the
  // gate was held. A paste entry shows the clipboard as it is at that moment, or "?" when it is
  // unreachable. The copy key stands for the other program copying its selection: with an empty
  // selection the clipboard is left as it was, which is what drives the polling path.
  bool send(KeyStroke s) override {
    gate_at_keys.push_back(WORD_REPLACEMENT_ACTIVE.load());
    switch (s) {
      case KeyStroke::backspace: log.push_back("BackSpace"); break;
      case KeyStroke::paste: log.push_back("Ctrl+V " + clipboard.value_or("?")); break;
      case KeyStroke::copy:
        log.push_back("Ctrl+C");
        if (!selection.empty()) clipboard = selection;
        break;
      case KeyStroke::shift_insert: log.push_back("Shift+Insert " + primary); break;
    }
    return true;
  }
  // A nullopt clipboard models one that cannot be opened, so the error is kClipboardOpenFailed
  // rather than an empty text.
  Result<std::string> read() override {
    if (!clipboard) return Err{kClipboardOpenFailed};
    return *clipboard;
  }
  Status write(const std::string& text) override {
    if (!clipboard_writable) return Err{kClipboardSetFailed};
    log.push_back("clipboard=" + text);
    clipboard = text;
    return ok_status();
  }
  Result<std::string> read_primary() override { return primary; }
  Status write_primary(const std::string& text) override {
    log.push_back("primary=" + text);
    primary = text;
    return ok_status();
  }
  // Answers with the current state, then switches to later_state if one is set. The first look
  // therefore sees target_state and every later look sees later_state. For example, focused then
  // gone lets the first check pass and fails the check made before the keys.
  TargetState state(std::uint64_t w) override {
    if (w != kTarget) return TargetState::gone;
    const TargetState s = target_state;
    if (later_state) target_state = *later_state;
    return s;
  }
  // Always reports success. Whether the focus really arrives is decided only by later_state on the
  // next look.
  bool activate(std::uint64_t) override {
    log.push_back("activate");
    return true;
  }
  bool is_terminal(std::uint64_t) override { return terminal; }
  // Does not wait; it only logs, so delays are checked as log entries instead of against the
  // clock.
  void sleep_ms(int ms) override { log.push_back("sleep " + std::to_string(ms)); }

  // Runs the jobs started on their own threads (the clipboard restores).
  void run_spawned() {
    // The queue is moved out before running, so a job that spawns again adds to a fresh queue
    // instead of the one being walked. clear() puts the moved-from vector back into a known empty
    // state.
    auto jobs = std::move(spawned);
    spawned.clear();
    for (auto& j : jobs) j();
  }
};

class Insertion : public ::testing::Test {
 protected:
  // Points every port at the fake and resets the shared globals, so each case starts with the
  // target window set, the gate open, an empty typing buffer and no suggestions.
  void SetUp() override {
    DesktopPorts p;
    p.keyboard = &fake;
    p.clipboard = &fake;
    p.focus = &fake;
    p.sleeper = &fake;
    // The spawn port only queues the job, so no thread outlives the test and run_spawned controls
    // when a restore happens.
    p.spawn = [this](std::function<void()> job) { fake.spawned.push_back(std::move(job)); };
    set_desktop_ports(std::move(p));
    // Storing kTarget makes state() report target_state instead of gone.
    TARGET_WINDOW.store(kTarget);
    WORD_REPLACEMENT_ACTIVE.store(0);
    // The lock may hand back nothing; in that case the reset is skipped instead of writing through
    // an empty holder.
    if (auto b = TYPING_BUFFER.lock()) **b = TypingBuffer{};
    set_suggestions({});
  }
  // The ports keep raw pointers to this fixture's fake. Clearing them stops anything after the
  // test from reaching the fake once it is destroyed.
  void TearDown() override { set_desktop_ports({}); }

  // Fills the buffer as if the user had typed current, with chars characters to delete. When last
  // is empty, the last word mirrors the current one: typed("skjole", 6) sets last_word to "skjole"
  // and last_word_chars to 6.
  static void typed(const std::string& current, std::uint64_t chars, const std::string& last = "",
                    std::uint64_t last_chars = 0) {
    auto b = TYPING_BUFFER.lock();
    (*b)->current_word = current;
    (*b)->replace_chars = chars;
    (*b)->last_word = last.empty() ? current : last;
    (*b)->last_word_chars = last.empty() ? chars : last_chars;
  }

  FakeDesktop fake;
};

// Each deletion is expected as a key followed by a 4 ms pause, so backspaces(2) gives four
// entries.
std::vector<std::string> backspaces(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) {
    v.push_back("BackSpace");
    v.push_back("sleep 4");
  }
  return v;
}

// Joins the expected pieces in order into one timeline.
std::vector<std::string> cat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The expected timeline is the word plus a trailing space written to the clipboard, a 25 ms pause,
// one backspace per character plus extra, 15 ms, the paste, and 25 ms more.
TEST_F(Insertion, ReplacesTheTypedWordAlongTheTimeline) {
  struct Case {
    const char* name;
    std::string current;
    std::uint64_t chars;
    std::string last;
    std::uint64_t last_chars;
    std::string word;
    std::uint64_t extra;
    std::string clipboard_before;
    std::vector<std::string> expected;
  };
  // "Tab deletes the tab as well" has 3 typed characters plus extra 1, giving backspaces(4). A
  // capital first letter typed by the user is carried over ("Heg" turns "heia" into "Heia"), and
  // its upper-case form may be longer ("ßtest" becomes "SStest").
  const Case cases[] = {
      {"clicked row keeps the capital", "Heg", 3, "", 0, "heia", 0, "",
       cat({{"clipboard=Heia ", "sleep 25"}, backspaces(3), {"sleep 15", "Ctrl+V Heia ", "sleep 25"}})},
      {"Tab deletes the tab as well", "Heg", 3, "", 0, "heia", 1, "",
       cat({{"clipboard=Heia ", "sleep 25"}, backspaces(4), {"sleep 15", "Ctrl+V Heia ", "sleep 25"}})},
      {"lower-case word leaves the suggestion alone", "osl", 3, "", 0, "Oslo", 0, "",
       cat({{"clipboard=Oslo ", "sleep 25"}, backspaces(3), {"sleep 15", "Ctrl+V Oslo ", "sleep 25"}})},
      {"spaces around the suggestion are trimmed", "sk", 2, "", 0, "  skole\t", 0, "",
       cat({{"clipboard=skole ", "sleep 25"}, backspaces(2), {"sleep 15", "Ctrl+V skole ", "sleep 25"}})},
      {"no current word: the last word goes", "", 0, "Skjole", 6, "skole", 0, "",
       cat({{"clipboard=Skole ", "sleep 25"}, backspaces(6), {"sleep 15", "Ctrl+V Skole ", "sleep 25"}})},
      {"no word at all: only the paste", "", 0, "", 0, "hei", 0, "",
       {"clipboard=hei ", "sleep 25", "Ctrl+V hei ", "sleep 25"}},
      {"upper-case mapping may grow", "Ste", 3, "", 0, "ßtest", 0, "",
       cat({{"clipboard=SStest ", "sleep 25"}, backspaces(3), {"sleep 15", "Ctrl+V SStest ", "sleep 25"}})},
      {"Æ counts as a capital", "Æt", 2, "", 0, "ære", 0, "",
       cat({{"clipboard=Ære ", "sleep 25"}, backspaces(2), {"sleep 15", "Ctrl+V Ære ", "sleep 25"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.clear();
    fake.clipboard = c.clipboard_before;
    if (auto b = TYPING_BUFFER.lock()) **b = TypingBuffer{};
    // Only cases with a word fill the buffer. "no word at all" keeps it empty, so no backspaces
    // are expected before the paste.
    if (!c.current.empty() || !c.last.empty()) typed(c.current, c.chars, c.last, c.last_chars);
    const std::uint64_t before = USER_ACTIVITY_COUNTER.load();
    EXPECT_TRUE(insert_word_into_active_app(c.word, c.extra));
    EXPECT_EQ(fake.log, c.expected);
    // Only the reset of the word moves the counter.
    EXPECT_EQ(USER_ACTIVITY_COUNTER.load(), before + 1);
    // After insertion both words are empty, so a later insertion finds nothing to delete.
    auto b = TYPING_BUFFER.lock();
    EXPECT_EQ((*b)->current_word, "");
    EXPECT_EQ((*b)->last_word, "");
  }
}

// Right after the paste the clipboard holds the inserted text. The single queued job then sleeps
// 400 ms and writes the user's earlier text back.
TEST_F(Insertion, PutsTheClipboardBack400msAfterThePaste) {
  fake.clipboard = "notatet mitt";
  typed("skjole", 6);
  ASSERT_TRUE(insert_word_into_active_app("skole", 1));
  EXPECT_EQ(fake.clipboard, "skole ");
  ASSERT_EQ(fake.spawned.size(), 1u);
  // Cleared so the comparison holds only what the restore job logs.
  fake.log.clear();
  fake.run_spawned();
  EXPECT_EQ(fake.log, (std::vector<std::string>{"sleep 400", "clipboard=notatet mitt"}));
}

// There is nothing to put back, so no job is queued and the inserted text stays on the clipboard.
TEST_F(Insertion, AnEmptyClipboardIsNotRestored) {
  fake.clipboard = "";
  typed("hu", 2);
  ASSERT_TRUE(insert_word_into_active_app("hus", 0));
  EXPECT_TRUE(fake.spawned.empty());
  EXPECT_EQ(fake.clipboard, "hus ");
}

// The gate works as a counter: this replacement adds one while it runs and removes it at the end.
// Starting at 1, every key sees 2, and the count ends at 1 again.
TEST_F(Insertion, TheGateIsHeldForEveryKeyAndOverlappingReplacementsKeepItShut) {
  typed("ab", 2);
  WORD_REPLACEMENT_ACTIVE.store(1);  // a first replacement still under way
  ASSERT_TRUE(insert_word_into_active_app("abc", 0));
  for (std::uint32_t g : fake.gate_at_keys) EXPECT_EQ(g, 2u);
  // Ending the second one leaves the first one's gate in place.
  EXPECT_EQ(WORD_REPLACEMENT_ACTIVE.load(), 1u);
  // Undoes the count this test set by hand.
  WORD_REPLACEMENT_ACTIVE.store(0);
}

// An unfocused first look leads to activate and a 30 ms wait. later_state then reports focused, so
// the clipboard write goes ahead.
TEST_F(Insertion, FocusGoesBackToTheTargetFirst) {
  fake.target_state = TargetState::unfocused;
  fake.later_state = TargetState::focused;
  typed("a", 1);
  ASSERT_TRUE(insert_word_into_active_app("av", 0));
  // Guards the indexing below so a short log fails the test instead of reading past the end.
  ASSERT_GE(fake.log.size(), 3u);
  EXPECT_EQ(fake.log[0], "activate");
  EXPECT_EQ(fake.log[1], "sleep 30");
  EXPECT_EQ(fake.log[2], "clipboard=av ");
}

// Every case must return false and leave the gate at 0. Failures found at the first look log only
// the 25 ms pause. Failures found at the second look come after the clipboard write, and the old
// text "før" is written back at once, with no backspace or paste.
TEST_F(Insertion, NothingIsTypedWhenItCannotGoToTheTarget) {
  struct Case {
    const char* name;
    std::uint64_t target;
    TargetState state;
    std::optional<TargetState> later;
    bool writable;
    std::vector<std::string> expected;
  };
  // "the window manager refused the focus" has no later state, so the second look still sees
  // unfocused after activate and the 30 ms wait, and the old clipboard is restored.
  const Case cases[] = {
      {"never typed anywhere", 0, TargetState::focused, std::nullopt, true, {"sleep 25"}},
      {"target window gone", kTarget, TargetState::gone, std::nullopt, true, {"sleep 25"}},
      {"target window closed during the wait", kTarget, TargetState::focused, TargetState::gone, true,
       {"clipboard=ord ", "sleep 25", "clipboard=før", "sleep 25"}},
      {"focus moved elsewhere during the wait", kTarget, TargetState::focused, TargetState::unfocused, true,
       {"clipboard=ord ", "sleep 25", "clipboard=før", "sleep 25"}},
      {"the window manager refused the focus", kTarget, TargetState::unfocused, std::nullopt, true,
       {"activate", "sleep 30", "clipboard=ord ", "sleep 25", "clipboard=før", "sleep 25"}},
      {"clipboard not writable", kTarget, TargetState::focused, std::nullopt, false, {"sleep 25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.clear();
    // A non-empty clipboard makes a restore show up in the log as "clipboard=før".
    fake.clipboard = "før";
    fake.clipboard_writable = c.writable;
    fake.target_state = c.state;
    fake.later_state = c.later;
    TARGET_WINDOW.store(c.target);
    typed("or", 2);
    // Captures stderr so the clipboard error line can be compared exactly in the not-writable
    // case.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(insert_word_into_active_app("ord", 0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fake.log, c.expected);
    if (!c.writable) {
      EXPECT_EQ(err, "paste_word_windows: feil ved utklippstavle: Kunne ikke sette utklippstavle\n");
    }
    EXPECT_EQ(WORD_REPLACEMENT_ACTIVE.load(), 0u);
  }
}

// With no ports installed, insertion fails, clipboard reads return the open error, and the
// selected text reads as empty.
TEST_F(Insertion, WithoutADisplayNothingIsInserted) {
  set_desktop_ports({});
  typed("ho", 2);
  EXPECT_FALSE(insert_word_into_active_app("hop", 0));
  EXPECT_EQ(read_clipboard_text().error(), "Kunne ikke lese utklippstavle: Kunne ikke åpne utklippstavle");
  EXPECT_EQ(get_selected_text(), "");
}

// Terminals get both the clipboard and the primary selection written before the pause, and
// Shift+Insert instead of Ctrl+V.
TEST_F(Insertion, TerminalsGetShiftInsertAndThePrimarySelection) {
  fake.terminal = true;
  typed("ls", 2);
  ASSERT_TRUE(insert_word_into_active_app("lss", 0));
  EXPECT_EQ(fake.log, cat({{"clipboard=lss ", "primary=lss ", "sleep 25"}, backspaces(2),
                           {"sleep 15", "Shift+Insert lss ", "sleep 25"}}));
}

// The timeline matches a direct insertion: 6 typed characters plus the accepting key make
// backspaces(7).
TEST_F(Insertion, AcceptingWithTabGoesThroughTheInsertionPort) {
  typed("skjole", 6);
  accept_suggestion_later("skole", 1);  // the port is filled by set_desktop_ports
  EXPECT_EQ(fake.log, cat({{"clipboard=skole ", "sleep 25"}, backspaces(7), {"sleep 15", "Ctrl+V skole ", "sleep 25"}}));
}

// Unlike insert_word_into_active_app, which activates an unfocused target, no activate is logged
// here, only the 25 ms pause, and the clipboard stays empty.
TEST_F(Insertion, AnAcceptedWordGoesOnlyIntoTheWindowThatStillHasTheFocus) {
  // The key that accepted it was typed there; a window without the focus now is one the
  // pupil left, so it is not brought back.
  typed("skjole", 6);
  fake.target_state = TargetState::unfocused;
  accept_suggestion_later("skole", 0);
  EXPECT_EQ(fake.log, (std::vector<std::string>{"sleep 25"}));
  EXPECT_EQ(fake.clipboard, "");
}

// ---- the selected text --------------------------------------------------------------

TEST_F(Insertion, SelectedText) {
  struct Case {
    const char* name;
    std::string primary;
    std::string clipboard;
    std::string selection;
    bool terminal;
    std::string expected;
    std::vector<std::string> expected_log;
    std::size_t restores;
  };
  // Twelve 25 ms polls, 300 ms in all, are how long the copy path waits for the clipboard to fill
  // before giving up.
  std::vector<std::string> twelve_polls;
  for (int i = 0; i < 12; ++i) twelve_polls.push_back("sleep 25");
  // A non-empty primary selection is answered with no keys. Otherwise the clipboard is cleared and
  // Ctrl+C sent. Copied text is answered at the first poll, with the old text restored by a job
  // 400 ms later. When nothing arrives, the old text goes back at once, if there was any, and is
  // the answer. A terminal gets no Ctrl+C and is answered with the clipboard.
  const Case cases[] = {
      {"primary selection first, no keys", "markert tekst", "utklipp", "annet", false, "markert tekst", {}, 0},
      {"copy key path, clipboard back later", "", "utklipp", "kopiert", false, "kopiert",
       {"clipboard=", "Ctrl+C", "sleep 25"}, 1},
      {"nothing selected: old text back at once and answered", "", "utklipp", "", false, "utklipp",
       cat({{"clipboard=", "Ctrl+C"}, twelve_polls, {"clipboard=utklipp"}}), 0},
      {"nothing selected, empty clipboard", "", "", "", false, "", cat({{"clipboard=", "Ctrl+C"}, twelve_polls}), 0},
      {"terminal: no Ctrl+C, the clipboard is answered", "", "utklipp", "kopiert", true, "utklipp", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.clear();
    // Drops jobs left by the previous case so restores are counted per case.
    fake.spawned.clear();
    fake.primary = c.primary;
    fake.clipboard = c.clipboard;
    fake.selection = c.selection;
    fake.terminal = c.terminal;
    EXPECT_EQ(get_selected_text(), c.expected);
    EXPECT_EQ(fake.log, c.expected_log);
    EXPECT_EQ(fake.spawned.size(), c.restores);
    // A queued restore must sleep 400 ms and then write back the clipboard as it was before the
    // case.
    if (c.restores) {
      fake.log.clear();
      fake.run_spawned();
      EXPECT_EQ(fake.log, (std::vector<std::string>{"sleep 400", "clipboard=" + c.clipboard}));
    }
  }
}

// Reads are cut at 65536 UTF-16 units without splitting a four-byte character. 70000 'a' keep
// 65536 bytes. 32768 four-byte characters fill exactly 65536 units, or 131072 bytes, so the
// trailing "b" goes. 65535 'a' leave one unit, too few for the last character, so 65535 bytes
// remain.
TEST_F(Insertion, LongClipboardTextsAreCutAt65536Units) {
  struct Case {
    std::string text;
    std::size_t expected_bytes;
  };
  const std::string ascii(70000, 'a');
  std::string astral;  // U+1F600 is two units
  for (int i = 0; i < 32768; ++i) astral += "\xF0\x9F\x98\x80";
  astral += "b";
  std::string straddle(65535, 'a');
  straddle += "\xF0\x9F\x98\x80";
  const Case cases[] = {{ascii, 65536}, {astral, 32768 * 4}, {straddle, 65535}, {"kort", 4}};
  for (const Case& c : cases) {
    fake.clipboard = c.text;
    auto r = read_clipboard_native();
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().size(), c.expected_bytes);
  }
}

// Three expected synthetic presses are consumed one by one. The fourth call finds the count at
// zero.
TEST(SyntheticKeys, AreSkippedByCount) {
  expect_synthetic_key_presses(3);
  EXPECT_TRUE(consume_synthetic_key_press());
  EXPECT_TRUE(consume_synthetic_key_press());
  EXPECT_TRUE(consume_synthetic_key_press());
  // The user's next key is followed again.
  EXPECT_FALSE(consume_synthetic_key_press());
}

}  // namespace
}  // namespace lumora::desktop
