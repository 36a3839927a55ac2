#pragma once
// Small helpers the X11 adapters share: the checked connection, replies freed on scope exit,
// atoms by name, and the screen a connection was opened on.

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace lumora::platform::x11 {

template <class T>
struct FreeDeleter {
  void operator()(T* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

inline xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A connection to the display, or nullptr when the server cannot be reached or lacks the
// extension named (none: any server will do). The caller owns what it gets.
inline xcb_connection_t* connect_display(const char* display_name, int* screen_number,
                                         xcb_extension_t* extension = nullptr) {
  xcb_connection_t* c = xcb_connect(display_name, screen_number);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  if (extension) {
    const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, extension);
    if (!present || !present->present) {
      xcb_disconnect(c);
      return nullptr;
    }
  }
  return c;
}

// The screen numbered `number` (as xcb_connect answered it), or nullptr.
inline xcb_screen_t* screen_of(xcb_connection_t* c, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < number && screens.rem; ++i) xcb_screen_next(&screens);
  return screens.rem ? screens.data : nullptr;
}

}  // namespace lumora::platform::x11
