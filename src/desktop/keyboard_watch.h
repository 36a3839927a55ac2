#pragma once
// The keys Lumora takes from the other program while the caret popup lists suggestions, and
// the window the pupil types into. Choosing a row with the arrows and accepting it with Tab
// or Enter must not also move the caret or type a tab there, so those keys are held on the
// display for as long as they mean something to the popup. The display adapter does the
// holding and the watching on a thread of its own; the state machine only says what it wants.

#include <atomic>
#include <cstdint>

namespace lumora::desktop {

struct KeyGrabWish {
  bool arrows = false;  // Up and Down: while the list is shown
  bool accept = false;  // Tab, Enter and Right: while a row is chosen
  bool operator==(const KeyGrabWish&) const = default;
};

// The keys the live-typing state wants held now.
KeyGrabWish key_grab_wish();

// Set by the adapter once the display holds the keys for this program, cleared before they
// are let go; the state machine reads them to know whether a key also reached the other
// program.
inline std::atomic<bool> ARROW_KEYS_TAKEN{false};
inline std::atomic<bool> ACCEPT_KEYS_TAKEN{false};

class KeyboardWatch {
 public:
  virtual ~KeyboardWatch() = default;
  // Something changed: the adapter reads key_grab_wish() and TARGET_WINDOW afresh. Never
  // blocks, so the hook thread may call it.
  virtual void wake() = 0;
  // What the adapter holds now (it publishes it after every change).
  virtual KeyGrabWish held() const = 0;
};

// Installed once by the display adapter; must stay valid for the rest of the process.
void set_keyboard_watch(KeyboardWatch* watch);
// Tells the adapter when the keys wanted differ from the keys held.
void sync_key_grab();
// The target window changed: the adapter watches the new one.
void wake_keyboard_watch();

// The window the pupil typed into lost the keyboard focus, closed or was hidden: the word
// belongs to it, so it ends, the list empties and the popup hides.
void note_target_lost();

}  // namespace lumora::desktop
