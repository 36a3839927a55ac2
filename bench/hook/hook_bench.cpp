// Feeds 10,000 synthetic KeyPress records to the X11 observer, as the RECORD loop does,
// while another program's window has the focus, and times each one until the live-typing
// state is updated (the foreground query to the X server included).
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

  for (int i = 0; i < 200; ++i) {  // warm-up: caches, connection buffers
    event(i);
    observer->handle_recorded(record, sizeof record, false);
  }
  const std::uint64_t seq_before = desktop::USER_ACTIVITY_COUNTER.load();
  std::vector<double> hook_us;
  hook_us.reserve(kEvents);
  for (int i = 0; i < kEvents; ++i) {
    event(i);
    const auto t0 = Clock::now();
    observer->handle_recorded(record, sizeof record, false);
    hook_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  if (desktop::USER_ACTIVITY_COUNTER.load() == seq_before) {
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
  const Stats hook = stats(hook_us);
  std::cout << "events=" << kEvents << " display=" << std::getenv("DISPLAY") << "\n";
  std::cout << "engine_median_us=" << micros(engine.median) << " engine_p99_us=" << micros(engine.p99) << "\n";
  std::cout << "hook_median_us=" << micros(hook.median) << " hook_p99_us=" << micros(hook.p99) << "\n";
  return 0;
}
