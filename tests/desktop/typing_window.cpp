// The "other program" of the display tests: one plain window that takes the keyboard
// focus, prints its window id and stays until its standard input closes.

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, w);
  xcb_flush(c);
  while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
    const bool exposed = (ev->response_type & 0x7F) == XCB_EXPOSE;
    std::free(ev);
    if (exposed) break;
  }
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
  xcb_flush(c);
  char id[16];
  char* end = std::to_chars(id, id + sizeof id - 1, w).ptr;
  *end++ = '\n';
  if (write(1, id, static_cast<std::size_t>(end - id)) < 0) return 1;
  char buf[64];
  while (read(0, buf, sizeof buf) > 0) {
  }
  xcb_disconnect(c);
  return 0;
}
