// From the key event of a word's last letter to the caret popup window mapped for that word,
// through the real program against the real lexicon, on a private Xvfb with a window manager
// and a tray (live typing is switched on from the tray, as a user does). This program is the
// other program: it owns the focused window the words are typed into, with XTEST keys. Each
// word's letters go out in one burst (well inside one 65 ms poll), so the popup never shows
// for a part of the word; between words a space ends the word and the popup hides.
// Last line: popup_median_ms=<n> popup_p95_ms=<n>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include "desktop/xvfb_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Misspellings a pupil might type, each with suggestions in the lexicon.
const char* const kWords[] = {"skjole", "kjole", "skule", "venen", "hjemet", "jente", "gutt", "mamma", "pappa", "sjokolade",
                              "bursdag", "fotbal", "skriive", "lese", "regne", "hvordan", "kansje", "egentli", "veldi", "morro",
                              "sykel", "kjøre", "skjære", "hjelpe", "bestemor", "lærar", "klassen", "spise", "drikke", "sove"};

std::vector<pid_t> children;

pid_t spawn(const std::vector<std::string>& args, bool quiet = true) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (quiet) {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  if (pid > 0) children.push_back(pid);
  return pid;
}

int run(const std::string& shell) { return std::system(shell.c_str()); }

bool wait_until(int seconds, const std::string& shell) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (run(shell + " >/dev/null 2>&1") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string read_line(const std::string& shell) {
  std::string out;
  if (FILE* p = popen(shell.c_str(), "r")) {
    char buf[256];
    if (fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string millis(double ms) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

class Typist {
 public:
  explicit Typist(xcb_connection_t* c) : c_(c) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    first_ = setup->min_keycode;
    count_ = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto* m = xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, first_, count_), nullptr);
    if (!m) return;
    per_ = m->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(m);
    map_.assign(syms, syms + count_ * per_);
    std::free(m);
  }
  std::uint8_t code(std::uint32_t sym) const {
    for (int k = 0; k < count_; ++k)
      if (map_[k * per_] == sym) return static_cast<std::uint8_t>(first_ + k);
    return 0;
  }
  void tap(std::uint8_t code) {
    xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

 private:
  xcb_connection_t* c_;
  std::uint8_t first_ = 0, count_ = 0;
  int per_ = 0;
  std::vector<xcb_keysym_t> map_;
};

void sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// Waits for the popup to be mapped (true) or unmapped (false), up to `ms`.
bool wait_map(xcb_connection_t* c, xcb_window_t popup, bool mapped, int ms, Clock::time_point* at) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      const std::uint8_t type = ev->response_type & 0x7F;
      const bool hit = (mapped && type == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(ev)->window == popup) ||
                       (!mapped && type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(ev)->window == popup);
      std::free(ev);
      if (hit) {
        if (at) *at = Clock::now();
        return true;
      }
    }
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, popup), nullptr);
    const bool now = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (now == mapped && !at) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

int fail(const char* why) {
  std::cerr << "lumora-bench-popup: " << why << "\n";
  for (pid_t p : children) kill(p, SIGTERM);
  for (pid_t p : children) waitpid(p, nullptr, 0);
  return 1;
}

}  // namespace

int main() {
  lumora::testing::XvfbServer server;
  if (server.display().empty()) return fail("Xvfb did not start");
  setenv("DISPLAY", server.display().c_str(), 1);
  char tmpl[] = "/tmp/lumora-bench-popup-XXXXXX";
  if (!mkdtemp(tmpl)) return fail("no temporary folder");
  const std::filesystem::path work = tmpl;
  for (const char* d : {"data", "config", "home", "run"}) std::filesystem::create_directories(work / d);
  std::filesystem::permissions(work / "run", std::filesystem::perms::owner_all);
  setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);

  run("setxkbmap -layout no");
  spawn({"openbox"});
  spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "24"});
  if (!wait_until(10, "xwininfo -root -tree | grep -q '\"panel\": (\"panel\" \"trayer\")'")) return fail("no tray");

  xcb_connection_t* c = xcb_connect(server.display().c_str(), nullptr);
  if (xcb_connection_has_error(c)) return fail("no display");
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t win = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, 100, 300, 500, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "Lumora maaling";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
  xcb_map_window(c, win);
  sync(c);

  spawn({LUMORA_PROGRAM});
  if (!wait_until(20, "xdotool search --name '^Lumora Skrivestøtte$'")) return fail("the program did not start");
  if (!wait_until(10, "xdotool search --name '^Lumora – Skrivestøtte: AV$'")) return fail("no tray icon");
  std::this_thread::sleep_for(std::chrono::seconds(2));  // both pages loaded and polling
  // Live typing on from the tray menu (its third item).
  run("eval \"$(xdotool getwindowgeometry --shell \"$(xdotool search --name '^Lumora – Skrivestøtte: ' | head -1)\")\"; "
      "xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1; sleep 0.6; xdotool key Down Down Down Return");
  if (!wait_until(5, "xdotool search --name '^Lumora – Skrivestøtte: PÅ$'")) return fail("live typing did not switch on");

  const xcb_window_t popup =
      static_cast<xcb_window_t>(std::stoul(read_line("xdotool search --name '^Lumora Skrivestøtte$' | head -1")));
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, popup, XCB_CW_EVENT_MASK, &mask);
  run("xdotool windowactivate --sync " + std::to_string(win));
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, win, XCB_CURRENT_TIME);
  xcb_warp_pointer(c, XCB_NONE, win, 0, 0, 0, 0, 60, 60);
  sync(c);

  Typist typist(c);
  const std::uint8_t space = typist.code(XKB_KEY_space);
  std::vector<double> ms;
  int missed = 0;
  for (int round = 0; round < 31; ++round) {
    const char* word = kWords[round % 30];
    // End the previous word; the popup hides with the next poll.
    typist.tap(space);
    sync(c);
    wait_map(c, popup, false, 1000, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) std::free(ev);

    std::vector<std::uint8_t> codes;
    const std::string utf8 = word;
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t cp = static_cast<unsigned char>(utf8[i]);
      std::size_t len = 1;
      if (cp >= 0xC0) {
        len = cp >= 0xF0 ? 4 : cp >= 0xE0 ? 3 : 2;
        cp &= (0x3F >> (len - 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      i += len;
      codes.push_back(typist.code(xkb_utf32_to_keysym(cp)));
    }
    if (std::find(codes.begin(), codes.end(), 0) != codes.end()) return fail("a letter is missing from the layout");
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) typist.tap(codes[i]);
    const auto t0 = Clock::now();
    typist.tap(codes.back());
    xcb_flush(c);
    Clock::time_point t1;
    if (!wait_map(c, popup, true, 3000, &t1)) {
      ++missed;
      continue;
    }
    // The first round warms the lexicon's page cache.
    if (round == 0) continue;
    const double d = std::chrono::duration<double, std::milli>(t1 - t0).count();
    ms.push_back(d);
    std::cout << word << " " << millis(d) << " ms\n";
  }
  for (pid_t p : children) kill(p, SIGTERM);
  for (pid_t p : children) waitpid(p, nullptr, 0);
  xcb_disconnect(c);
  std::filesystem::remove_all(work);
  if (ms.empty()) {
    std::cerr << "lumora-bench-popup: the popup never showed\n";
    return 1;
  }
  if (missed) std::cout << "words without a popup: " << missed << "\n";
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p95 = ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)];
  std::cout << "popup_median_ms=" << millis(median) << " popup_p95_ms=" << millis(p95) << "\n";
  return 0;
}
