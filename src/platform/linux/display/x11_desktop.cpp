#include "platform/linux/display/x11_desktop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "platform/linux/display/x11_clipboard.h"
#include "platform/linux/xcb_helpers.h"

namespace lumora::platform::x11 {

namespace {

// Key symbols (X11 keysymdef values).
constexpr std::uint32_t kSymBackSpace = 0xff08;
constexpr std::uint32_t kSymInsert = 0xff63;
constexpr std::uint32_t kSymShiftL = 0xffe1;
constexpr std::uint32_t kSymControlL = 0xffe3;
constexpr std::uint32_t kSymC = 0x0063;
constexpr std::uint32_t kSymV = 0x0076;

std::string lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

bool is_terminal_class(const std::string& instance, const std::string& klass) {
  static constexpr std::array<const char*, 30> kTerminals = {
      "xterm",          "uxterm",         "urxvt",         "rxvt",           "rxvt-unicode",
      "gnome-terminal", "gnome-terminal-server", "konsole", "xfce4-terminal", "terminator",
      "tilix",          "alacritty",      "kitty",         "st",             "st-256color",
      "lxterminal",     "mate-terminal",  "qterminal",     "terminology",    "sakura",
      "guake",          "tilda",          "wezterm",       "org.wezfurlong.wezterm", "foot",
      "eterm",          "termite",        "roxterm",       "cool-retro-term", "x-terminal-emulator"};
  const std::string a = lower(instance), b = lower(klass);
  for (const char* t : kTerminals)
    if (a == t || b == t) return true;
  return false;
}

std::unique_ptr<DisplayControl> DisplayControl::connect(const char* display_name) {
  int screen_number = 0;
  xcb_connection_t* c = connect_display(display_name, &screen_number, &xcb_test_id);
  if (!c) return nullptr;
  std::unique_ptr<DisplayControl> d(new DisplayControl());
  d->c_ = c;
  xcb_screen_t* screen = screen_of(c, screen_number);
  if (!screen) return nullptr;
  d->root_ = screen->root;
  d->screen_width_ = screen->width_in_pixels;
  d->screen_height_ = screen->height_in_pixels;
  d->net_active_window_ = intern(c, "_NET_ACTIVE_WINDOW");
  d->net_supporting_wm_check_ = intern(c, "_NET_SUPPORTING_WM_CHECK");
  d->net_workarea_ = intern(c, "_NET_WORKAREA");
  d->net_current_desktop_ = intern(c, "_NET_CURRENT_DESKTOP");
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
  if (randr && randr->present) {
    Reply<xcb_randr_query_version_reply_t> v{
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr)};
    d->randr_ = v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5));
  }
  return d;
}

DisplayControl::~DisplayControl() {
  if (c_) xcb_disconnect(c_);
}

std::uint8_t DisplayControl::keycode_for(std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c_);
  const std::uint8_t first = setup->min_keycode;
  const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  Reply<xcb_get_keyboard_mapping_reply_t> m{
      xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, first, count), nullptr)};
  if (!m) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(m.get());
  const int per = m->keysyms_per_keycode;
  // The unshifted level of any group first, then any level.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < count; ++k) {
      for (int col = 0; col < per; ++col) {
        if (pass == 0 && col % 2 != 0) continue;
        if (syms[k * per + col] == keysym) return static_cast<std::uint8_t>(first + k);
      }
    }
  }
  return 0;
}

bool DisplayControl::send(desktop::KeyStroke stroke) {
  std::vector<std::uint32_t> syms;
  switch (stroke) {
    case desktop::KeyStroke::backspace: syms = {kSymBackSpace}; break;
    case desktop::KeyStroke::paste: syms = {kSymControlL, kSymV}; break;
    case desktop::KeyStroke::copy: syms = {kSymControlL, kSymC}; break;
    case desktop::KeyStroke::shift_insert: syms = {kSymShiftL, kSymInsert}; break;
  }
  std::lock_guard<std::mutex> l(mutex_);
  std::vector<std::uint8_t> codes;
  for (std::uint32_t s : syms) {
    const std::uint8_t code = keycode_for(s);
    if (code == 0) return false;
    codes.push_back(code);
  }
  // The input observer sees these presses like a user's; it skips this many.
  desktop::expect_synthetic_key_presses(static_cast<std::uint32_t>(codes.size()));
  for (std::uint8_t code : codes) xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // A round trip: the server has taken the keys before the caller's next wait starts.
  Reply<xcb_get_input_focus_reply_t> sync{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  return sync != nullptr;
}

bool DisplayControl::window_manager_active() {
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, net_supporting_wm_check_, XCB_ATOM_WINDOW, 0, 1), nullptr)};
  if (!r || r->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(r.get()) < 4) return false;
  xcb_window_t check = 0;
  std::memcpy(&check, xcb_get_property_value(r.get()), sizeof check);
  // A window manager that died leaves the property behind; its check window is then gone.
  Reply<xcb_get_window_attributes_reply_t> a{
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, check), nullptr)};
  return a != nullptr;
}

std::uint32_t DisplayControl::active_window() {
  if (window_manager_active()) {
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, net_active_window_, XCB_ATOM_WINDOW, 0, 1), nullptr)};
    xcb_window_t w = XCB_WINDOW_NONE;
    if (r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r.get()) >= 4)
      std::memcpy(&w, xcb_get_property_value(r.get()), sizeof w);
    return w;
  }
  Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  return f ? f->focus : xcb_window_t{XCB_WINDOW_NONE};
}

desktop::TargetState DisplayControl::state(std::uint64_t window) {
  if (window == 0) return desktop::TargetState::none;
  std::lock_guard<std::mutex> l(mutex_);
  const auto w = static_cast<xcb_window_t>(window);
  Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr)};
  if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) return desktop::TargetState::gone;
  return active_window() == w ? desktop::TargetState::focused : desktop::TargetState::unfocused;
}

bool DisplayControl::activate(std::uint64_t window) {
  std::lock_guard<std::mutex> l(mutex_);
  const auto w = static_cast<xcb_window_t>(window);
  if (window_manager_active()) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = net_active_window_;
    m.data.data32[0] = 2;  // asked for by a pager-like tool on the user's behalf
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
  } else {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
  }
  Reply<xcb_get_input_focus_reply_t> sync{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  return sync != nullptr;
}

bool DisplayControl::is_terminal(std::uint64_t window) {
  std::lock_guard<std::mutex> l(mutex_);
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, static_cast<xcb_window_t>(window), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
      nullptr)};
  if (!r || r->type != XCB_ATOM_STRING) return false;
  const char* v = static_cast<const char*>(xcb_get_property_value(r.get()));
  const std::string all(v, v + xcb_get_property_value_length(r.get()));
  const std::size_t nul = all.find('\0');
  const std::string instance = all.substr(0, nul);
  std::string klass = nul == std::string::npos ? std::string() : all.substr(nul + 1);
  if (const std::size_t end = klass.find('\0'); end != std::string::npos) klass.resize(end);
  return is_terminal_class(instance, klass);
}

std::optional<desktop::ScreenArea> DisplayControl::work_area_at(double x, double y) {
  std::lock_guard<std::mutex> l(mutex_);
  desktop::ScreenArea area{0, 0, static_cast<double>(screen_width_), static_cast<double>(screen_height_)};
  if (randr_) {
    Reply<xcb_randr_get_monitors_reply_t> m{
        xcb_randr_get_monitors_reply(c_, xcb_randr_get_monitors(c_, root_, 1), nullptr)};
    if (m) {
      std::optional<desktop::ScreenArea> hit, primary, first;
      for (auto it = xcb_randr_get_monitors_monitors_iterator(m.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const desktop::ScreenArea a{static_cast<double>(it.data->x), static_cast<double>(it.data->y),
                                    static_cast<double>(it.data->width), static_cast<double>(it.data->height)};
        if (!first) first = a;
        if (it.data->primary && !primary) primary = a;
        if (!hit && x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) hit = a;
      }
      if (hit) area = *hit;
      else if (primary) area = *primary;
      else if (first) area = *first;
    }
  }
  // The window manager's work area leaves out panels and docks; it spans all monitors.
  std::uint32_t desktop_index = 0;
  Reply<xcb_get_property_reply_t> cd{xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, net_current_desktop_, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
  if (cd && cd->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(cd.get()) >= 4)
    std::memcpy(&desktop_index, xcb_get_property_value(cd.get()), sizeof desktop_index);
  Reply<xcb_get_property_reply_t> wa{xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, net_workarea_, XCB_ATOM_CARDINAL, desktop_index * 4, 4), nullptr)};
  if (wa && wa->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(wa.get()) >= 16) {
    std::uint32_t v[4];
    std::memcpy(v, xcb_get_property_value(wa.get()), sizeof v);
    const double x0 = std::max(area.x, static_cast<double>(v[0]));
    const double y0 = std::max(area.y, static_cast<double>(v[1]));
    const double x1 = std::min(area.x + area.width, static_cast<double>(v[0]) + v[2]);
    const double y1 = std::min(area.y + area.height, static_cast<double>(v[1]) + v[3]);
    if (x1 > x0 && y1 > y0) area = {x0, y0, x1 - x0, y1 - y0};
  }
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

std::optional<desktop::ScreenArea> DisplayControl::window_frame(std::uint64_t window) {
  std::lock_guard<std::mutex> l(mutex_);
  const auto w = static_cast<xcb_window_t>(window);
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
  Reply<xcb_translate_coordinates_reply_t> t{
      xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr)};
  if (!g || !t) return std::nullopt;
  return desktop::ScreenArea{static_cast<double>(t->dst_x), static_cast<double>(t->dst_y),
                             static_cast<double>(g->width), static_cast<double>(g->height)};
}

// ---- installation ---------------------------------------------------------------------

namespace {

class ThreadSleeper : public desktop::Sleeper {
 public:
  void sleep_ms(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace

void install_desktop_ports() {
  // Kept for the whole process: detached restore threads may still use them at exit.
  static DisplayControl* control = DisplayControl::connect(nullptr).release();
  static SelectionOwner* clipboard = SelectionOwner::connect(nullptr).release();
  static ThreadSleeper sleeper;
  desktop::DesktopPorts ports;
  ports.keyboard = control;
  ports.focus = control;
  ports.clipboard = clipboard;
  ports.sleeper = &sleeper;
  ports.spawn = [](std::function<void()> job) { std::thread(std::move(job)).detach(); };
  desktop::set_desktop_ports(std::move(ports));
  if (control) {
    desktop::set_work_area_source([](double x, double y) { return control->work_area_at(x, y); });
    desktop::set_window_frame_source([](std::uint64_t window) { return control->window_frame(window); });
  }
}

}  // namespace lumora::platform::x11
