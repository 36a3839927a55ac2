// The "other program" of the end-to-end display test: a window with a text buffer, as a
// plain editor behaves. Typed characters are appended, BackSpace deletes the last character,
// Ctrl+V pastes the clipboard (asked for only then, as X11 programs do), Tab and Return type
// their characters. Commands on standard input, one per line:
//   print            writes "buffer <text>" (tab, newline and backslash escaped)
//   clipboard TEXT   this program owns CLIPBOARD with TEXT
//   primary TEXT     this program owns PRIMARY with TEXT (a selection)
//   focus            takes the keyboard focus
// It writes "ready <window id>" once shown, and "primary-asked" whenever PRIMARY is read.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

xcb_connection_t* c;
xcb_window_t win;
xcb_window_t root;
xcb_atom_t clipboard_atom, utf8, targets, paste_prop, net_active;
std::string buffer;
std::map<xcb_atom_t, std::string> owned;
xkb_state* kb = nullptr;

xcb_atom_t intern(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(r);
  return a;
}

void say(const std::string& line) {
  const std::string out = line + "\n";
  (void)!write(1, out.data(), out.size());
}

void print_buffer() {
  std::string esc;
  for (char ch : buffer) {
    if (ch == '\t') esc += "\\t";
    else if (ch == '\n') esc += "\\n";
    else if (ch == '\\') esc += "\\\\";
    else esc += ch;
  }
  say("buffer " + esc);
}

void pop_char() {
  while (!buffer.empty()) {
    const auto b = static_cast<unsigned char>(buffer.back());
    buffer.pop_back();
    if ((b & 0xC0) != 0x80) break;
  }
}

void own(xcb_atom_t selection, const std::string& text) {
  owned[selection] = text;
  xcb_set_selection_owner(c, win, selection, XCB_CURRENT_TIME);
  xcb_flush(c);
}

void take_focus() {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = win;
  m.type = net_active;
  m.data.data32[0] = 1;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, win, XCB_CURRENT_TIME);
  xcb_flush(c);
}

void on_key(const xcb_key_press_event_t* e) {
  if (!kb) return;
  // The event's own modifiers and group decide the character.
  const std::uint32_t mods = e->state & 0xFF;
  const std::uint32_t group = (e->state >> 13) & 3;
  xkb_state_update_mask(kb, mods, 0, 0, 0, 0, group);
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(kb, e->detail);
  const bool ctrl = e->state & XCB_MOD_MASK_CONTROL;
  if (sym == XKB_KEY_BackSpace) {
    pop_char();
  } else if (ctrl && (sym == XKB_KEY_v || sym == XKB_KEY_V)) {
    xcb_convert_selection(c, win, clipboard_atom, utf8, paste_prop, e->time);
    xcb_flush(c);
  } else if (sym == XKB_KEY_Tab) {
    buffer += '\t';
  } else if (sym == XKB_KEY_Return) {
    buffer += '\n';
  } else if (!ctrl) {
    char out[16];
    const int n = xkb_state_key_get_utf8(kb, e->detail, out, sizeof out);
    if (n > 0 && static_cast<unsigned char>(out[0]) >= 0x20 && out[0] != 0x7F) buffer.append(out, n);
  }
}

void on_selection_notify(const xcb_selection_notify_event_t* e) {
  if (e->property == XCB_ATOM_NONE) return;
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 1, win, paste_prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
  if (r) {
    buffer.append(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
  }
}

void on_selection_request(const xcb_selection_request_event_t* e) {
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.time = e->time;
  n.requestor = e->requestor;
  n.selection = e->selection;
  n.target = e->target;
  n.property = XCB_ATOM_NONE;
  auto it = owned.find(e->selection);
  if (it != owned.end()) {
    if (e->selection == XCB_ATOM_PRIMARY) say("primary-asked");
    if (e->target == targets) {
      const xcb_atom_t list[] = {targets, utf8};
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, e->property, XCB_ATOM_ATOM, 32, 2, list);
      n.property = e->property;
    } else if (e->target == utf8 || e->target == XCB_ATOM_STRING) {
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, e->property, e->target, 8, it->second.size(),
                          it->second.data());
      n.property = e->property;
    }
  }
  xcb_send_event(c, 0, e->requestor, 0, reinterpret_cast<const char*>(&n));
  xcb_flush(c);
}

void on_command(const std::string& line) {
  if (line == "print") print_buffer();
  else if (line.rfind("clipboard ", 0) == 0) own(clipboard_atom, line.substr(10));
  else if (line.rfind("primary ", 0) == 0) own(XCB_ATOM_PRIMARY, line.substr(8));
  else if (line == "focus") take_focus();
}

}  // namespace

int main(int argc, char** argv) {
  const char* title = argc > 1 ? argv[1] : "Lumora testredigering";
  c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  root = screen->root;
  win = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->white_pixel,
                                  XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, win, root, 100, 300, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::strlen(title), title);
  const char klass[] = "lumora-test-editor\0LumoraTestEditor";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof klass, klass);
  clipboard_atom = intern("CLIPBOARD");
  utf8 = intern("UTF8_STRING");
  targets = intern("TARGETS");
  paste_prop = intern("EDITOR_PASTE");
  net_active = intern("_NET_ACTIVE_WINDOW");

  xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                              XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
  xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
  xkb_keymap* keymap = nullptr;

  xcb_map_window(c, win);
  xcb_flush(c);
  bool ready = false;
  pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {0, POLLIN, 0}};
  std::string pending;
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      switch (ev->response_type & 0x7F) {
        case XCB_EXPOSE:
          if (!ready) {
            ready = true;
            take_focus();
            say("ready " + std::to_string(win));
          }
          break;
        case XCB_KEY_PRESS:
          // The keymap as it is when typing starts (the test sets the layout first).
          if (!keymap && ctx && device >= 0) {
            keymap = xkb_x11_keymap_new_from_device(ctx, c, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
            if (keymap) kb = xkb_x11_state_new_from_device(keymap, c, device);
          }
          on_key(reinterpret_cast<xcb_key_press_event_t*>(ev));
          break;
        case XCB_SELECTION_NOTIFY:
          on_selection_notify(reinterpret_cast<xcb_selection_notify_event_t*>(ev));
          break;
        case XCB_SELECTION_REQUEST:
          on_selection_request(reinterpret_cast<xcb_selection_request_event_t*>(ev));
          break;
        case XCB_SELECTION_CLEAR:
          owned.erase(reinterpret_cast<xcb_selection_clear_event_t*>(ev)->selection);
          break;
        default:
          break;
      }
      std::free(ev);
    }
    if (xcb_connection_has_error(c)) return 1;
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buf[4096];
      const ssize_t n = read(0, buf, sizeof buf);
      if (n <= 0) break;
      pending.append(buf, static_cast<std::size_t>(n));
      for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
        on_command(pending.substr(0, nl));
        pending.erase(0, nl + 1);
      }
    }
  }
  xcb_disconnect(c);
  return 0;
}
