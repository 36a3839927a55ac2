// Feeds 10,000 synthetic KeyPress records to the X11 observer, as the RECORD loop does,
// while another program's window is in front, and times each one until the live-typing
// state is updated: once with only the input focus to go by (a round trip per key), then
// with a window manager's active window on the root (the last line).
// Last line: hook_median_us=<n> hook_p99_us=<n>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "desktop/commands.h"
#include "desktop/live_typing.h"
#include "desktop/typing_window_process.h"
#include "desktop/xvfb_server.h"
#include "platform/linux/input/x11_input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEvents = 10000;

std::string micros(double us) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, us, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

struct Stats {
  double median;
  double p99;
};
Stats stats(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

bool display_works(const char* name) {
  xcb_connection_t* c = xcb_connect(name, nullptr);
  const bool ok = !xcb_connection_has_error(c);
  xcb_disconnect(c);
  return ok;
}

}  // namespace

int main() {
  using namespace lumora;
  std::unique_ptr<testing::XvfbServer> own_server;
  const char* env = std::getenv("DISPLAY");
  if (!env || !*env || !display_works(env)) {
    own_server = std::make_unique<testing::XvfbServer>();
    if (own_server->display().empty()) {
      std::cerr << "lumora-bench-hook: fant ingen X-skjerm og kunne ikke starte Xvfb\n";
      return 1;
    }
    setenv("DISPLAY", own_server->display().c_str(), 1);
  }

  testing::TypingWindowProcess other(LUMORA_TYPING_WINDOW);
  auto observer = platform::x11::InputObserver::connect(nullptr);
  if (other.window == 0 || !observer || !observer->keyboard_ready()) {
    std::cerr << "lumora-bench-hook: hjelpevinduet eller X11-observasjonen startet ikke\n";
    return 1;
  }
  desktop::toggle_live_typing(true);

  // "hei du " over and over (evdev key codes), pointer resting at (500, 400).
  const std::uint8_t keys[] = {43, 26, 31, 65, 40, 30, 65};
  std::uint8_t record[32];
  auto event = [&](int i) {
    std::memset(record, 0, sizeof record);
    record[0] = XCB_KEY_PRESS;
    record[1] = keys[i % sizeof keys];
    const std::int16_t x = 500, y = 400;
    std::memcpy(record + 20, &x, 2);
    std::memcpy(record + 22, &y, 2);
  };

  // Times kEvents recorded keys after a warm-up (caches, connection buffers).
  auto time_hook = [&]() -> std::vector<double> {
    for (int i = 0; i < 200; ++i) {
      event(i);
      observer->handle_recorded(record, sizeof record, false);
    }
    const std::uint64_t seq_before = desktop::USER_ACTIVITY_COUNTER.load();
    std::vector<double> us;
    us.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
      event(i);
      const auto t0 = Clock::now();
      observer->handle_recorded(record, sizeof record, false);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    if (desktop::USER_ACTIVITY_COUNTER.load() == seq_before) return {};
    return us;
  };

  // Without a window manager every key asks the server for the input focus.
  const std::vector<double> focus_us = time_hook();
  // With one, its active window on the root is read once per change.
  xcb_connection_t* wm = xcb_connect(nullptr, nullptr);
  const char name[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(wm, xcb_intern_atom(wm, 0, sizeof name - 1, name), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(wm)).data->root;
  const xcb_window_t active = other.window;
  if (atom) xcb_change_property(wm, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &active);
  std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));
  std::free(atom);
  const std::vector<double> hook_us = time_hook();
  if (focus_us.empty() || hook_us.empty()) {
    std::cerr << "lumora-bench-hook: tilstanden ble ikke oppdatert\n";
    return 1;
  }

  std::vector<double> engine_us;
  engine_us.reserve(kEvents);
  const char16_t text[] = u"hei du ";
  for (int i = 0; i < kEvents; ++i) {
    const char16_t c = text[i % 7];
    const auto t0 = Clock::now();
    desktop::handle_live_typing_key(c == u' ' ? desktop::kKeySpace : desktop::kKeyOther, c);
    engine_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }

  const Stats engine = stats(engine_us);
  const Stats focus = stats(focus_us);
  const Stats hook = stats(hook_us);
  std::cout << "events=" << kEvents << " display=" << std::getenv("DISPLAY") << "\n";
  std::cout << "engine_median_us=" << micros(engine.median) << " engine_p99_us=" << micros(engine.p99) << "\n";
  std::cout << "no_wm_focus_query_median_us=" << micros(focus.median) << " no_wm_focus_query_p99_us=" << micros(focus.p99)
            << "\n";
  // The last line: the path of a desktop with a window manager.
  std::cout << "hook_median_us=" << micros(hook.median) << " hook_p99_us=" << micros(hook.p99) << "\n";
  return 0;
}
