#pragma once
// The keyboard watch on X11: passive key grabs on the root window for exactly the keys the
// caret popup uses (Up and Down; Tab, Return and Right while a row is chosen), for the
// modifier states that mean the same there (Caps Lock, Num Lock), and the window the pupil
// types into: its end, its unmapping and the focus or active window moving away from it.
// Runs on a connection and a thread of its own, so the hook thread never waits for the
// server. RECORD still sees every grabbed key; the state machine acts on that copy, and the
// grab's own copy is only drained.

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "desktop/keyboard_watch.h"

namespace lumora::platform::x11 {

// The modifier masks a key is grabbed with: none, Caps Lock and Num Lock (Mod2) and both;
// keypad arrows without Num Lock only (with it they type digits).
std::vector<std::uint16_t> grab_modifier_states(bool keypad);

class KeyboardWatcher : public desktop::KeyboardWatch {
 public:
  // Starts the watch on the display (nullptr: $DISPLAY); nullptr when it cannot be opened.
  static KeyboardWatcher* start(const char* display_name);

  void wake() override;
  desktop::KeyGrabWish held() const override;

 private:
  KeyboardWatcher() = default;
  struct Grab {
    std::uint8_t keycode;
    std::uint16_t modifiers;
  };
  void run();
  void apply_wish();
  void follow_target();
  void handle_event(xcb_generic_event_t* ev);
  void check_active_window();
  void check_focus();
  bool counts_as_own(xcb_window_t window);
  bool inside_target(xcb_window_t window);
  // Grabs every key of `syms` (with the modifier states above); all or nothing.
  bool grab(const std::vector<std::uint32_t>& syms, std::vector<Grab>& out);
  void release(std::vector<Grab>& grabs);
  void report_refused_once();

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t net_active_window_ = 0;
  xcb_atom_t net_wm_pid_ = 0;
  int wake_fd_ = -1;
  std::uint32_t own_pid_ = 0;
  bool res_ids_ = false;

  std::vector<Grab> arrow_grabs_;
  std::vector<Grab> accept_grabs_;
  std::atomic<std::uint8_t> held_{0};
  xcb_window_t target_ = 0;
  bool refused_reported_ = false;
};

// Starts the watch on $DISPLAY and installs it for the desktop subsystem; without a display
// nothing is installed and the keys reach the other program as before.
void install_keyboard_watch();

}  // namespace lumora::platform::x11
