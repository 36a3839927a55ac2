#pragma once
// The desktop subsystem's display ports on X11: synthetic keys through XTEST (key codes
// looked up from key symbols in the current keyboard mapping), the keyboard focus through
// the window manager's _NET_ACTIVE_WINDOW (or the server's input focus without one), the
// work area of the monitor under a point (RandR monitors cut by _NET_WORKAREA), and the
// clipboard owner thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/caret_popup.h"
#include "desktop/insertion.h"

struct xcb_connection_t;

namespace lumora::platform::x11 {

class DisplayControl : public desktop::Keyboard, public desktop::FocusControl {
 public:
  // Empty when the display cannot be opened or has no XTEST extension.
  static std::unique_ptr<DisplayControl> connect(const char* display_name);
  ~DisplayControl() override;

  bool send(desktop::KeyStroke stroke) override;
  desktop::TargetState state(std::uint64_t window) override;
  bool activate(std::uint64_t window) override;
  bool is_terminal(std::uint64_t window) override;

  std::optional<desktop::ScreenArea> work_area_at(double x, double y);
  // The window's area on screen; none when it is gone.
  std::optional<desktop::ScreenArea> window_frame(std::uint64_t window);

 private:
  DisplayControl() = default;
  std::uint8_t keycode_for(std::uint32_t keysym);
  bool window_manager_active();
  std::uint32_t active_window();

  std::mutex mutex_;
  xcb_connection_t* c_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint16_t screen_width_ = 0, screen_height_ = 0;
  std::uint32_t net_active_window_ = 0, net_supporting_wm_check_ = 0, net_workarea_ = 0,
                net_current_desktop_ = 0;
  bool randr_ = false;
};

// True for the WM_CLASS of a terminal emulator (instance or class, any case).
bool is_terminal_class(const std::string& instance, const std::string& klass);

// Opens the display named by $DISPLAY and installs the desktop subsystem's ports (keys,
// focus, clipboard, work area). Without a display nothing is installed: insertion then
// answers false and reading the clipboard answers its error.
void install_desktop_ports();

}  // namespace lumora::platform::x11
