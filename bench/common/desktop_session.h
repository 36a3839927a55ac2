#pragma once
// What the benchmarks that drive the real program share: a private Xvfb with a window manager
// and a tray, a user's folders of their own, the other program (a plain window that takes the
// typed keys), the program started and live typing switched on from the tray as a user does,
// and XTEST keys. Header only; each benchmark is one source file.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include "desktop/xvfb_server.h"

extern char** environ;

namespace lumora::bench {

using Clock = std::chrono::steady_clock;

inline int run(const std::string& shell) { return std::system(shell.c_str()); }

inline bool wait_until(int seconds, const std::string& shell) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (run(shell + " >/dev/null 2>&1") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

inline std::string read_line(const std::string& shell) {
  std::string out;
  if (FILE* p = popen(shell.c_str(), "r")) {
    char buf[256];
    if (fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

inline void sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// Proportional set size in kB of a process and every process below it (the program's page
// engine runs in child processes).
inline long pss_kb_tree(pid_t root) {
  std::map<pid_t, std::vector<pid_t>> children;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // The command name may hold spaces; the fields after it are plain.
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state;
      pid_t ppid = 0;
      rest >> state >> ppid;
      children[ppid].push_back(pid);
    }
    closedir(d);
  }
  long total = 0;
  std::vector<pid_t> todo{root};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    std::ifstream rollup("/proc/" + std::to_string(p) + "/smaps_rollup");
    for (std::string key; rollup >> key;) {
      if (key == "Pss:") {
        long kb = 0;
        rollup >> kb;
        total += kb;
        break;
      }
    }
    for (pid_t c : children[p]) todo.push_back(c);
  }
  return total;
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
  // The key codes of a UTF-8 word's letters; a 0 marks a letter the layout lacks.
  std::vector<std::uint8_t> codes(const std::string& utf8) const {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t cp = static_cast<unsigned char>(utf8[i]);
      std::size_t len = 1;
      if (cp >= 0xC0) {
        len = cp >= 0xF0 ? 4 : cp >= 0xE0 ? 3 : 2;
        cp &= (0x3F >> (len - 1));
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
          cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      i += len;
      out.push_back(code(xkb_utf32_to_keysym(cp)));
    }
    return out;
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

// One run of the program on a private display, as a new user with live typing on.
class DesktopSession {
 public:
  // Other program: a plain window of this process's own (keys land nowhere), or with
  // `terminal` a real terminal (xterm) that echoes what is typed and takes the replacements.
  explicit DesktopSession(const char* name, bool terminal = false) : name_(name), terminal_(terminal) {}
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession() {
    // A child that does not end on TERM within a few seconds is killed.
    for (pid_t p : children_) kill(p, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(3);
    for (pid_t p : children_) {
      while (waitpid(p, nullptr, WNOHANG) == 0) {
        if (Clock::now() > until) {
          kill(p, SIGKILL);
          waitpid(p, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    if (c_) xcb_disconnect(c_);
    std::error_code ec;  // the page engine may still be writing its store as it ends
    if (!work_.empty()) std::filesystem::remove_all(work_, ec);
  }

  // Starts everything; an empty text when the program runs with live typing on, else why not.
  std::string start(const std::string& program) {
    if (server_.display().empty()) return "Xvfb did not start";
    setenv("DISPLAY", server_.display().c_str(), 1);
    std::string tmpl = "/tmp/" + name_ + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return "no temporary folder";
    work_ = tmpl;
    for (const char* d : {"data", "config", "home", "run"}) std::filesystem::create_directories(work_ / d);
    std::filesystem::permissions(work_ / "run", std::filesystem::perms::owner_all);
    setenv("XDG_DATA_HOME", (work_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work_ / "config").c_str(), 1);
    setenv("HOME", (work_ / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work_ / "run").c_str(), 1);
    // Downloads at start (the dictation model) go to a closed loopback port.
    setenv("LUMORA_DICTATION_MODEL_URL", "https://127.0.0.1:9/ggml-model-q5_0.bin", 1);
    setenv("LUMORA_VOICE_DOWNLOAD_BASE_URL", "https://127.0.0.1:9/voices", 1);

    run("setxkbmap -layout no");
    spawn({"openbox"});
    spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "24"});
    if (!wait_until(10, "xwininfo -root -tree | grep -q '\"panel\": (\"panel\" \"trayer\")'")) return "no tray";

    c_ = xcb_connect(server_.display().c_str(), nullptr);
    if (xcb_connection_has_error(c_)) return "no display";
    if (terminal_) {
      spawn({"xterm", "-geometry", "80x20+100+300", "-T", "Lumora maaling", "-e", "sh", "-c", "cat >/dev/null"});
      const std::string id = read_line("xdotool search --sync --name '^Lumora maaling$' | head -1");
      if (id.empty()) return "the terminal did not start";
      win_ = static_cast<xcb_window_t>(std::stoul(id));
    } else {
      xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
      win_ = xcb_generate_id(c_);
      const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, win_, screen->root, 100, 300, 500, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
      const char title[] = "Lumora maaling";
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, win_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
      xcb_map_window(c_, win_);
      sync(c_);
    }

    // The program writes a line for each page it has loaded to this pipe. Live typing is
    // switched on only after both: a page that starts later sends its stored switch (off).
    int loaded[2];
    if (pipe(loaded) != 0) return "no pipe";
    fcntl(loaded[0], F_SETFD, FD_CLOEXEC);
    setenv("LUMORA_LOADED_FD", "9", 1);
    program_ = spawn({program}, loaded[1]);
    unsetenv("LUMORA_LOADED_FD");
    close(loaded[1]);
    const int pages = count_lines(loaded[0], 2, 30000);
    close(loaded[0]);
    if (program_ <= 0) return "the program could not be started";
    if (pages < 2) return "the program's pages did not load";
    if (!wait_until(20, "xdotool search --name '^Lumora Skrivestøtte$'")) return "the program did not start";
    if (!wait_until(10, "xdotool search --name '^Lumora – Skrivestøtte: AV$'")) return "no tray icon";
    std::this_thread::sleep_for(std::chrono::seconds(1));  // both pages polling
    // Live typing on from the tray menu (its third item).
    run("eval \"$(xdotool getwindowgeometry --shell \"$(xdotool search --name '^Lumora – Skrivestøtte: ' | head -1)\")\"; "
        "xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1; sleep 0.6; xdotool key Down Down Down Return");
    if (!wait_until(5, "xdotool search --name '^Lumora – Skrivestøtte: PÅ$'")) return "live typing did not switch on";

    popup_ = static_cast<xcb_window_t>(std::stoul(read_line("xdotool search --name '^Lumora Skrivestøtte$' | head -1")));
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, popup_, XCB_CW_EVENT_MASK, &mask);
    focus_typing_window();
    return "";
  }

  // The other program's window takes the keys again.
  void focus_typing_window() {
    run("xdotool windowactivate --sync " + std::to_string(win_) + " >/dev/null 2>&1");
    if (!terminal_) xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, win_, XCB_CURRENT_TIME);
    xcb_warp_pointer(c_, XCB_NONE, win_, 0, 0, 0, 0, 60, 60);
    sync(c_);
  }

  // Waits for the popup to be mapped (true) or unmapped (false), up to `ms`; with `at`, for
  // the map or unmap event itself, whose time it gives.
  bool wait_map(bool mapped, int ms, Clock::time_point* at = nullptr) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        const std::uint8_t type = ev->response_type & 0x7F;
        const bool hit =
            (mapped && type == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(ev)->window == popup_) ||
            (!mapped && type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(ev)->window == popup_);
        std::free(ev);
        if (hit) {
          if (at) *at = Clock::now();
          return true;
        }
      }
      auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, popup_), nullptr);
      const bool now = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      if (now == mapped && !at) return true;
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Looks a word up in the main window's dictionary, as a pupil does: the window raised, the
  // word typed into its search box and Enter pressed. True when the search box was found.
  // The word must be plain ASCII letters (it is typed by xdotool). The positions are those of
  // the compact toolbar's search box, or the full layout's; afterwards the window goes back to
  // the compact toolbar with the button beside the close button, as a pupil returning to writing.
  bool look_up(const std::string& word) {
    for (char ch : word)
      if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
    const std::string main = read_line("xdotool search --name '^Lumora – Lese- og skrivestøtte$' | head -1");
    if (main.empty()) return false;
    const std::string geometry = "eval \"$(xdotool getwindowgeometry --shell " + main + ")\"; ";
    return run("( " + geometry + "xdotool windowactivate --sync " + main +
               " && if [ \"$HEIGHT\" -lt 120 ]; then bx=280; by=33; else bx=320; by=47; fi"
               " && xdotool mousemove $((X + bx)) $((Y + by)) click 1 && sleep 0.3 && xdotool key ctrl+a"
               " && xdotool type --delay 140 " + word + " && sleep 0.8 && xdotool key Return && sleep 2 && " +
               geometry + "if [ \"$HEIGHT\" -ge 120 ]; then xdotool mousemove $((X + WIDTH - 91)) $((Y + 47)) click 1; fi"
               " ) >/dev/null 2>&1") == 0;
  }

  void drain_events() {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) std::free(ev);
  }

  xcb_connection_t* connection() const { return c_; }
  pid_t program() const { return program_; }

 private:
  // Up to `want` lines from `fd` within `ms`; answers how many came.
  static int count_lines(int fd, int want, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    int lines = 0;
    while (lines < want) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      pollfd p{fd, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[256];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      lines += static_cast<int>(std::count(buf, buf + n, '\n'));
    }
    return lines;
  }

  // `loaded_fd`, when given, becomes the child's descriptor 9.
  pid_t spawn(const std::vector<std::string>& args, int loaded_fd = -1) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (loaded_fd >= 0) posix_spawn_file_actions_adddup2(&fa, loaded_fd, 9);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (pid > 0) children_.push_back(pid);
    return pid;
  }

  std::string name_;
  bool terminal_ = false;
  lumora::testing::XvfbServer server_;
  std::filesystem::path work_;
  std::vector<pid_t> children_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t win_ = 0;
  xcb_window_t popup_ = 0;
  pid_t program_ = -1;
};

}  // namespace lumora::bench
