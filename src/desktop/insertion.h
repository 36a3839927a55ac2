#pragma once
// Putting text into the program the user types in, from outside and like a user: its window
// gets the keyboard focus back, the typed characters are deleted with BackSpace, the new text
// goes on the clipboard and is pasted with the paste key, and the user's clipboard text is put
// back 400 ms later (the target asks for the data only when it handles the paste). Also the
// clipboard primitives and the capture of the selected text.
//
// The display is reached only through the ports below; the X11 adapter installs them at
// start-up, tests install fakes. Until they are installed nothing is ever typed.

#include <cstdint>
#include <functional>
#include <string>

#include "core/result.h"

namespace lumora::desktop {

// Key strokes the insertion and the capture send to the focused window.
enum class KeyStroke {
  backspace,
  paste,         // Ctrl+V
  copy,          // Ctrl+C
  shift_insert,  // the paste key of terminals
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Presses and releases the stroke's keys. False when it could not be sent.
  virtual bool send(KeyStroke stroke) = 0;
};

// The system clipboard (CLIPBOARD) and the primary selection (PRIMARY).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text, "" when it holds none; an error text when it cannot be reached.
  virtual Result<std::string> read() = 0;
  // Makes this program the clipboard's owner with `text`; an error text when it cannot.
  virtual Status write(const std::string& text) = 0;
  // The primary selection's text ("" when there is none).
  virtual Result<std::string> read_primary() = 0;
  // Also owns the primary selection with `text` (terminals paste it with Shift+Insert).
  virtual Status write_primary(const std::string& text) = 0;
};

enum class TargetState {
  none,        // no window was typed into yet
  gone,        // destroyed, or not mapped on screen
  own,         // a window of this program
  focused,     // it already has the keyboard focus
  unfocused,   // it exists and is shown, another window has the focus
};

class FocusControl {
 public:
  virtual ~FocusControl() = default;
  virtual TargetState state(std::uint64_t window) = 0;
  // Asks the window manager (or the server, without one) to give `window` the focus.
  virtual bool activate(std::uint64_t window) = 0;
  // A terminal emulator: Ctrl+C interrupts its program and Ctrl+V types a literal.
  virtual bool is_terminal(std::uint64_t window) = 0;
};

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleep_ms(int ms) = 0;
};

struct DesktopPorts {
  Keyboard* keyboard = nullptr;
  Clipboard* clipboard = nullptr;
  FocusControl* focus = nullptr;
  Sleeper* sleeper = nullptr;
  // Runs `job` on a short-lived thread of its own (the clipboard restore).
  std::function<void(std::function<void()> job)> spawn;
};

// Installs the ports; every pointer must stay valid for the rest of the process. Missing
// ports (nullptr) make the operations answer as without a display.
void set_desktop_ports(DesktopPorts ports);
// The installed ports (a copy); for the adapters' own tests.
DesktopPorts desktop_ports();

// Error texts of the clipboard operations.
inline constexpr const char* kClipboardOpenFailed = "Kunne ikke åpne utklippstavle";
inline constexpr const char* kClipboardSetFailed = "Kunne ikke sette utklippstavle";
inline constexpr const char* kClipboardReadFailedPrefix = "Kunne ikke lese utklippstavle: ";

// ---- insertion ----------------------------------------------------------------------

// Whether the window the user last typed in may be given the focus back first: a click in
// the main window took it, while a key that accepted a suggestion was typed into it, so a
// target without the focus then means the pupil has moved on.
enum class TargetFocus { restore, require };

// Replaces the typed word (and `extra` more characters) in the target window with `word`
// and one space. False when nothing was inserted: no target, target gone or without the
// focus, no display, or the clipboard could not be written.
bool insert_word_into_active_app(const std::string& word, std::uint64_t extra,
                                 TargetFocus focus = TargetFocus::restore);

// Pastes `text` into the window the user last typed in after `backspaces` BackSpaces; the
// clipboard text from before comes back 400 ms later. Right before the first key it checks
// that this window has the focus, and otherwise types nothing anywhere and puts the
// clipboard back. False when nothing was pasted (target gone, not shown or without the
// focus, no display, clipboard not writable). The dictation paste uses it too.
bool paste_word(const std::string& text, std::uint64_t backspaces, TargetFocus focus = TargetFocus::restore);

// Gives the window the user last typed in the keyboard focus again (30 ms to settle when it
// had to move). False when that window is gone or unviewable: keys must then go nowhere.
bool restore_target_focus();

// Waits 400 ms, then puts `saved` back on the clipboard; an error is dropped.
void restore_clipboard_later(std::string saved);

// ---- the clipboard and the selection -------------------------------------------------

Result<std::string> read_clipboard_native();
Status set_clipboard_text(const std::string& text);
// As the native read; when the clipboard cannot be reached, the reason after
// kClipboardReadFailedPrefix.
Result<std::string> read_clipboard_text();

// The text selected in the program the user works in: the primary selection, else what the
// copy key puts on the clipboard, else the clipboard's text from before. Never fails.
std::string get_selected_text();
// The copy key path: "" when nothing was copied; the clipboard is put back.
std::string copy_selection();

// Synthetic key presses this program has sent and the input observer has not yet seen: the
// observer skips that many key presses (entries expire after a second, for presses that
// went where it does not look).
void expect_synthetic_key_presses(std::uint32_t count);
// Called by the observer for every key press it sees; true when it was one of ours.
bool consume_synthetic_key_press();

}  // namespace lumora::desktop
