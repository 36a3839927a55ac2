#include "platform/linux/input/x11_input.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <xcb/record.h>
#include <xcb/res.h>
// xcb/xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_components
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include "desktop/input_hooks.h"
#include "desktop/insertion.h"
#include "desktop/live_typing.h"
#include "platform/linux/xcb_helpers.h"

namespace lumora::platform::x11 {

namespace {

std::atomic<bool> observing_flag{false};

// Categories of the replies on a RECORD data connection.
constexpr std::uint8_t kFromServer = 0;
constexpr std::uint8_t kStartOfData = 4;
constexpr std::uint8_t kEndOfData = 5;

std::uint16_t swap16(std::uint16_t v) { return static_cast<std::uint16_t>((v << 8) | (v >> 8)); }

}  // namespace

std::unique_ptr<InputObserver> InputObserver::connect(const char* display_name) {
  int screen_number = 0;
  xcb_connection_t* c = connect_display(display_name, &screen_number, &xcb_record_id);
  if (!c) return nullptr;
  std::unique_ptr<InputObserver> o(new InputObserver());
  o->control_ = c;
  if (display_name) {
    o->display_name_ = display_name;
    o->has_display_name_ = true;
  }
  xcb_screen_t* screen = screen_of(c, screen_number);
  o->root_ = screen ? screen->root : 0;
  o->net_active_window_ = intern(c, "_NET_ACTIVE_WINDOW");
  o->net_wm_pid_ = intern(c, "_NET_WM_PID");
  o->own_pid_ = static_cast<std::uint32_t>(getpid());

  o->res_ids_ = has_res_client_ids(c);
  // Told when the window manager's active window changes, so a key costs no round trip.
  const std::uint32_t root_events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, o->root_, XCB_CW_EVENT_MASK, &root_events);
  o->setup_keyboard();
  return o;
}

InputObserver::~InputObserver() {
  translator_.reset();
  if (xkb_) xkb_context_unref(xkb_);
  if (control_) xcb_disconnect(control_);
}

void InputObserver::setup_keyboard() {
  std::uint8_t base_event = 0;
  if (!xkb_x11_setup_xkb_extension(control_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &base_event, nullptr))
    return;
  xkb_event_base_ = base_event;
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!xkb_) return;
  keyboard_device_ = xkb_x11_get_core_keyboard_device_id(control_);
  if (keyboard_device_ < 0) return;

  // Told when the layout changes (setxkbmap, a layout switcher), so translation follows.
  const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  const std::uint16_t map_parts =
      XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
      XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
      XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  xcb_xkb_select_events_aux(control_, static_cast<xcb_xkb_device_spec_t>(keyboard_device_), events, 0, 0,
                            map_parts, map_parts, &details);
  reload_keymap();
}

void InputObserver::reload_keymap() {
  if (!xkb_ || keyboard_device_ < 0) return;
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(xkb_, control_, keyboard_device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return;
  if (translator_) translator_->set_keymap(keymap);
  else translator_ = std::make_unique<KeyTranslator>(keymap);
  xkb_keymap_unref(keymap);
}

void InputObserver::drain_control_events() {
  bool reload = false;
  while (xcb_generic_event_t* ev = xcb_poll_for_event(control_)) {
    const std::uint8_t type = ev->response_type & 0x7F;
    if (xkb_event_base_ != 0 && type == xkb_event_base_) {
      const std::uint8_t xkb_type = reinterpret_cast<const std::uint8_t*>(ev)[1];
      if (xkb_type == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
        keyboard_device_ = xkb_x11_get_core_keyboard_device_id(control_);
        reload = true;
      } else if (xkb_type == XCB_XKB_MAP_NOTIFY) {
        reload = true;
      }
    } else if (type == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
      if (p->window == root_ && p->atom == net_active_window_) active_stale_ = true;
    } else if (type == XCB_DESTROY_NOTIFY) {
      const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev)->window;
      for (auto& e : owners_)
        if (e.window == gone) e = OwnerEntry{};
    }
    // Errors (a window that vanished between two requests) need nothing.
    std::free(ev);
  }
  if (reload) reload_keymap();
}

void InputObserver::read_active_window() {
  active_ = XCB_WINDOW_NONE;
  active_stale_ = false;
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      control_, xcb_get_property(control_, 0, root_, net_active_window_, XCB_ATOM_WINDOW, 0, 1), nullptr)};
  if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4)
    std::memcpy(&active_, xcb_get_property_value(r.get()), sizeof active_);
}

xcb_window_t InputObserver::foreground() {
  // The window manager's active window when it keeps one, else the input focus.
  if (active_stale_) read_active_window();
  if (active_ != XCB_WINDOW_NONE) return active_;
  Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(control_, xcb_get_input_focus(control_), nullptr)};
  if (!f || f->focus == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
  if (f->focus != XCB_INPUT_FOCUS_POINTER_ROOT && f->focus != root_) return f->focus;
  // Focus follows the pointer: the top-level window under it gets the keys.
  Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(control_, xcb_query_pointer(control_, root_), nullptr)};
  return p ? p->child : xcb_window_t{XCB_WINDOW_NONE};
}

bool has_res_client_ids(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
  if (!res || !res->present) return false;
  Reply<xcb_res_query_version_reply_t> v(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
  return v && (v->server_major > 1 || (v->server_major == 1 && v->server_minor >= 2));
}

std::uint32_t window_owner_pid(xcb_connection_t* c, xcb_window_t window, bool res_ids, xcb_atom_t net_wm_pid) {
  if (res_ids) {
    xcb_res_client_id_spec_t id_query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    Reply<xcb_res_query_client_ids_reply_t> r{
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &id_query), nullptr)};
    if (r) {
      for (auto it = xcb_res_query_client_ids_ids_iterator(r.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length >= 4)
          return *xcb_res_client_id_value_value(it.data);
      }
    }
  }
  // A client on another machine has no local process id; its window may still say.
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, net_wm_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
  std::uint32_t pid = 0;
  if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4)
    std::memcpy(&pid, xcb_get_property_value(r.get()), sizeof pid);
  return pid;
}

std::uint32_t InputObserver::owner_pid(xcb_window_t window) {
  return window_owner_pid(control_, window, res_ids_, net_wm_pid_);
}

std::uint32_t InputObserver::cached_owner_pid(xcb_window_t window) {
  for (const auto& e : owners_)
    if (e.window == window) return e.pid;
  const std::uint32_t pid = owner_pid(window);
  // Hear of the window's end, so a reused id is asked about again.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(control_, window, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(control_);
  owners_[next_owner_] = OwnerEntry{window, pid};
  next_owner_ = (next_owner_ + 1) % owners_.size();
  return pid;
}

void InputObserver::on_key(std::uint8_t keycode, std::uint16_t state, double x, double y) {
  // Our own synthetic keys (a word replacement, the copy key) are not the user's typing.
  if (desktop::consume_synthetic_key_press()) return;
  if (!translator_) return;
  const xcb_window_t fg = foreground();
  if (fg == XCB_WINDOW_NONE) return;
  const std::uint32_t pid = cached_owner_pid(fg);
  if (pid == own_pid_) return;
  desktop::note_key_target(fg, pid, Point{x, y});
  const TranslatedKey k = translator_->translate(keycode, state);
  desktop::handle_live_typing_key(k.key, k.ch, static_cast<std::uint16_t>(state & 0xFFu));
}

void InputObserver::handle_recorded(const std::uint8_t* data, std::size_t length, bool swapped) {
  drain_control_events();
  std::size_t at = 0;
  while (at + 32 <= length) {
    xcb_key_press_event_t ev;  // a ButtonPress has the same layout
    std::memcpy(&ev, data + at, sizeof ev);
    const std::uint8_t type = ev.response_type & 0x7F;
    std::size_t size = 32;
    if (type == XCB_GE_GENERIC) {
      std::uint32_t extra = 0;
      std::memcpy(&extra, data + at + 4, sizeof extra);
      if (swapped) extra = __builtin_bswap32(extra);
      size += 4 * static_cast<std::size_t>(extra);
    }
    if (swapped) {
      ev.state = swap16(ev.state);
      ev.root_x = static_cast<std::int16_t>(swap16(static_cast<std::uint16_t>(ev.root_x)));
      ev.root_y = static_cast<std::int16_t>(swap16(static_cast<std::uint16_t>(ev.root_y)));
    }
    if (type == XCB_KEY_PRESS) {
      on_key(ev.detail, ev.state, ev.root_x, ev.root_y);
    } else if (type == XCB_BUTTON_PRESS && (ev.detail == 1 || ev.detail == 3)) {
      // Left and right only; the middle button and the wheel (4 to 7) end nothing.
      desktop::note_button_down(Point{static_cast<double>(ev.root_x), static_cast<double>(ev.root_y)});
    }
    at += size;
  }
}

bool InputObserver::record() {
  xcb_connection_t* data = connect_display(has_display_name_ ? display_name_.c_str() : nullptr, nullptr);
  if (!data) return false;
  const xcb_record_context_t context = xcb_generate_id(control_);
  xcb_record_range_t ranges[2];
  std::memset(ranges, 0, sizeof ranges);
  ranges[0].device_events.first = XCB_KEY_PRESS;
  ranges[0].device_events.last = XCB_KEY_PRESS;
  ranges[1].device_events.first = XCB_BUTTON_PRESS;
  ranges[1].device_events.last = XCB_BUTTON_PRESS;
  const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
  Reply<xcb_generic_error_t> error{
      xcb_request_check(control_, xcb_record_create_context_checked(control_, context, 0, 1, 2, &clients, ranges))};
  if (error) {
    xcb_disconnect(data);
    return false;
  }
  // The data connection is this thread's message loop: one reply per run of events, for
  // as long as the X server lives. It is closed only once the loop has ended (the server
  // went away or ended the recording), when nothing is left to drain.
  const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(data, context);
  while (Reply<xcb_record_enable_context_reply_t> r{xcb_record_enable_context_reply(data, cookie, nullptr)}) {
    if (r->category == kStartOfData) {
      observing_flag.store(true);
    } else if (r->category == kFromServer) {
      const int n = xcb_record_enable_context_data_length(r.get());
      if (n > 0)
        handle_recorded(xcb_record_enable_context_data(r.get()), static_cast<std::size_t>(n), r->client_swapped);
    } else if (r->category == kEndOfData) {
      break;
    }
  }
  observing_flag.store(false);
  xcb_disconnect(data);
  return true;
}

void run_observer(const char* display_name) {
  auto observer = InputObserver::connect(display_name);
  if (!observer) {
    desktop::report_hook_start_failure();
    return;
  }
  // Without a keymap the keyboard part cannot start; clicks are still followed.
  bool reported = false;
  if (!observer->keyboard_ready()) {
    desktop::report_hook_start_failure();
    reported = true;
  }
  if (!observer->record() && !reported) desktop::report_hook_start_failure();
}

bool observing() { return observing_flag.load(); }

}  // namespace lumora::platform::x11
