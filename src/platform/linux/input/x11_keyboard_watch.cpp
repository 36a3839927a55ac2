#include "platform/linux/input/x11_keyboard_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "desktop/flags.h"
#include "desktop/keyboard_watch.h"
#include "platform/linux/input/x11_input.h"
#include "platform/linux/xcb_helpers.h"

namespace lumora::platform::x11 {

namespace {

constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;

const std::vector<std::uint32_t> kArrowSyms = {XKB_KEY_Up, XKB_KEY_Down, XKB_KEY_KP_Up, XKB_KEY_KP_Down};
const std::vector<std::uint32_t> kAcceptSyms = {XKB_KEY_Tab, XKB_KEY_Return, XKB_KEY_KP_Enter, XKB_KEY_Right,
                                                XKB_KEY_KP_Right};

// Keypad arrows type digits with Num Lock on; Enter on the keypad does not change.
bool is_keypad_arrow(std::uint32_t sym) {
  return sym == XKB_KEY_KP_Up || sym == XKB_KEY_KP_Down || sym == XKB_KEY_KP_Right;
}

std::uint8_t encode(desktop::KeyGrabWish w) { return static_cast<std::uint8_t>((w.arrows ? 1 : 0) | (w.accept ? 2 : 0)); }

}  // namespace

std::vector<std::uint16_t> grab_modifier_states(bool keypad) {
  if (keypad) return {0, XCB_MOD_MASK_LOCK};
  return {0, XCB_MOD_MASK_LOCK, kNumLock, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | kNumLock)};
}

KeyboardWatcher* KeyboardWatcher::start(const char* display_name) {
  int screen_number = 0;
  xcb_connection_t* c = connect_display(display_name, &screen_number);
  if (!c) return nullptr;
  xcb_screen_t* screen = screen_of(c, screen_number);
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (!screen || fd < 0) {
    if (fd >= 0) close(fd);
    xcb_disconnect(c);
    return nullptr;
  }
  auto* w = new KeyboardWatcher();  // lives as long as the process: the hook thread calls it
  w->c_ = c;
  w->root_ = screen->root;
  w->wake_fd_ = fd;
  w->own_pid_ = static_cast<std::uint32_t>(getpid());
  w->net_active_window_ = intern(c, "_NET_ACTIVE_WINDOW");
  w->net_wm_pid_ = intern(c, "_NET_WM_PID");
  w->res_ids_ = has_res_client_ids(c);
  const std::uint32_t root_events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, w->root_, XCB_CW_EVENT_MASK, &root_events);
  xcb_flush(c);
  std::thread([w] { w->run(); }).detach();
  return w;
}

void KeyboardWatcher::wake() {
  const std::uint64_t one = 1;
  // A full counter only means a wake-up is already due.
  (void)!write(wake_fd_, &one, sizeof one);
}

desktop::KeyGrabWish KeyboardWatcher::held() const {
  const std::uint8_t h = held_.load();
  return desktop::KeyGrabWish{(h & 1) != 0, (h & 2) != 0};
}

void KeyboardWatcher::run() {
  const int xfd = xcb_get_file_descriptor(c_);
  while (!xcb_connection_has_error(c_)) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
      handle_event(ev);
      std::free(ev);
    }
    xcb_flush(c_);
    pollfd fds[2] = {{xfd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!read(wake_fd_, &count, sizeof count);
      follow_target();
      apply_wish();
    }
  }
  // The display is gone: nothing is held any more.
  desktop::ARROW_KEYS_TAKEN.store(false);
  desktop::ACCEPT_KEYS_TAKEN.store(false);
  held_.store(0);
}

void KeyboardWatcher::report_refused_once() {
  if (refused_reported_) return;
  refused_reported_ = true;
  std::fputs(
      "Lumora: et annet program holder piltastene, Tab eller Enter; ordforslagene velges da som før, og tastene "
      "når også programmet det skrives i\n",
      stderr);
  std::fflush(stderr);
}

bool KeyboardWatcher::grab(const std::vector<std::uint32_t>& syms, std::vector<Grab>& out) {
  const xcb_setup_t* setup = xcb_get_setup(c_);
  const std::uint8_t first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> m{xcb_get_keyboard_mapping_reply(
      c_, xcb_get_keyboard_mapping(c_, first, static_cast<std::uint8_t>(count)), nullptr)};
  if (!m) return false;
  const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms(m.get());
  const int per = m->keysyms_per_keycode;
  std::vector<std::pair<Grab, xcb_void_cookie_t>> sent;
  for (int k = 0; k < count; ++k) {
    for (std::uint32_t sym : syms) {
      // The key's own symbol (the first of each group's pair), not a shifted one.
      bool match = false;
      for (int col = 0; col < per; col += 2) match = match || table[k * per + col] == sym;
      if (!match) continue;
      const auto keycode = static_cast<std::uint8_t>(first + k);
      for (std::uint16_t mods : grab_modifier_states(is_keypad_arrow(sym))) {
        sent.push_back({Grab{keycode, mods}, xcb_grab_key_checked(c_, 0, root_, mods, keycode, XCB_GRAB_MODE_ASYNC,
                                                                  XCB_GRAB_MODE_ASYNC)});
      }
      break;
    }
  }
  bool all = !sent.empty();
  for (auto& [g, cookie] : sent) {
    if (Reply<xcb_generic_error_t> error{xcb_request_check(c_, cookie)}) {
      all = false;  // BadAccess: another client holds this key
    } else {
      out.push_back(g);
    }
  }
  if (!all) {
    release(out);
    report_refused_once();
  }
  return all;
}

void KeyboardWatcher::release(std::vector<Grab>& grabs) {
  for (const Grab& g : grabs) xcb_ungrab_key(c_, g.keycode, root_, g.modifiers);
  grabs.clear();
  xcb_flush(c_);
}

void KeyboardWatcher::apply_wish() {
  const desktop::KeyGrabWish want = desktop::key_grab_wish();
  // Let go first, and say so before the keys can reach the other program again.
  if (!want.accept && !accept_grabs_.empty()) {
    desktop::ACCEPT_KEYS_TAKEN.store(false);
    release(accept_grabs_);
  }
  if (!want.arrows && !arrow_grabs_.empty()) {
    desktop::ARROW_KEYS_TAKEN.store(false);
    release(arrow_grabs_);
  }
  if (want.arrows && arrow_grabs_.empty() && grab(kArrowSyms, arrow_grabs_)) desktop::ARROW_KEYS_TAKEN.store(true);
  if (want.accept && accept_grabs_.empty() && grab(kAcceptSyms, accept_grabs_)) desktop::ACCEPT_KEYS_TAKEN.store(true);
  // What was asked for counts as held even when refused: asking again on every key would
  // not get it either.
  held_.store(encode(want));
}

void KeyboardWatcher::follow_target() {
  const auto now = static_cast<xcb_window_t>(desktop::TARGET_WINDOW.load());
  if (now == target_) return;
  if (target_ != 0) {
    const std::uint32_t none = 0;
    xcb_change_window_attributes(c_, target_, XCB_CW_EVENT_MASK, &none);
  }
  target_ = now;
  if (target_ != 0) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(c_, target_, XCB_CW_EVENT_MASK, &mask);
  }
  xcb_flush(c_);
}

bool KeyboardWatcher::counts_as_own(xcb_window_t window) {
  return window != XCB_WINDOW_NONE && window_owner_pid(c_, window, res_ids_, net_wm_pid_) == own_pid_;
}

bool KeyboardWatcher::inside_target(xcb_window_t window) {
  for (int depth = 0; depth < 32 && window != XCB_WINDOW_NONE && window != root_; ++depth) {
    if (window == target_) return true;
    Reply<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)};
    if (!t) return false;
    window = t->parent;
  }
  return false;
}

void KeyboardWatcher::check_active_window() {
  if (target_ == 0) return;
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, net_active_window_, XCB_ATOM_WINDOW, 0, 1), nullptr)};
  if (!r || r->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(r.get()) < 4) return;
  xcb_window_t active = XCB_WINDOW_NONE;
  std::memcpy(&active, xcb_get_property_value(r.get()), sizeof active);
  // Lumora's own main window taking the focus leaves the word alone (its list inserts it).
  if (active == target_ || counts_as_own(active)) return;
  desktop::note_target_lost();
}

void KeyboardWatcher::check_focus() {
  Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  if (!f) return;
  const xcb_window_t focus = f->focus;
  if (focus == XCB_INPUT_FOCUS_POINTER_ROOT) return;  // focus follows the pointer: keys decide
  if (inside_target(focus) || counts_as_own(focus)) return;
  desktop::note_target_lost();
}

void KeyboardWatcher::handle_event(xcb_generic_event_t* ev) {
  switch (ev->response_type & 0x7F) {
    case XCB_KEY_PRESS:
      // A grabbed key: its copy through RECORD already counts. The grab it started ends at
      // once, so the replacement's own keys go to the focused window even while the pupil
      // still holds Tab down.
      xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
      xcb_flush(c_);
      break;
    case XCB_PROPERTY_NOTIFY: {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
      if (p->window == root_ && p->atom == net_active_window_) check_active_window();
      break;
    }
    case XCB_UNMAP_NOTIFY:
      if (reinterpret_cast<const xcb_unmap_notify_event_t*>(ev)->window == target_) desktop::note_target_lost();
      break;
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t*>(ev)->window == target_) {
        target_ = 0;
        desktop::note_target_lost();
      }
      break;
    case XCB_FOCUS_OUT: {
      const auto* f = reinterpret_cast<const xcb_focus_out_event_t*>(ev);
      // Grabs (ours among them) move no focus; a focus moving inside the window is no loss.
      if (f->event != target_ || f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_UNGRAB ||
          f->detail == XCB_NOTIFY_DETAIL_INFERIOR || f->detail == XCB_NOTIFY_DETAIL_POINTER)
        break;
      check_focus();
      break;
    }
    default:
      break;  // errors of requests to a window that vanished need nothing
  }
}

void install_keyboard_watch() {
  if (KeyboardWatcher* w = KeyboardWatcher::start(nullptr)) desktop::set_keyboard_watch(w);
}

}  // namespace lumora::platform::x11
