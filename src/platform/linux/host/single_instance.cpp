#include "platform/linux/host/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/paths.h"

namespace lumora::host {

namespace {

int g_listen_fd = -1;
std::function<void()>* g_on_show = nullptr;  // set once, never freed

bool socket_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void set_timeout(int fd, int millis) {
  timeval tv{millis / 1000, (millis % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Asks the running instance to show its main window; any failure is ignored (it may still be
// starting).
void ask_running_instance(const std::string& socket_path) {
  sockaddr_un addr;
  if (!socket_address(socket_path, addr)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  set_timeout(fd, 2000);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    (void)!::write(fd, "show\n", 5);
    char buf[8];
    (void)!::read(fd, buf, sizeof buf);  // wait for the answer so the window is up when we exit
  }
  ::close(fd);
}

void listen_for_later_starts(const std::string& socket_path) {
  sockaddr_un addr;
  if (!socket_address(socket_path, addr)) return;
  ::unlink(socket_path.c_str());  // left over by an instance that ended; we hold the lock
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  g_listen_fd = fd;
}

gboolean on_connection(gint fd, GIOCondition, gpointer) {
  const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return G_SOURCE_CONTINUE;
  // Only this user's own later starts may bring the window forward.
  ucred cred{};
  socklen_t len = sizeof cred;
  const bool same_user =
      ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
  if (same_user) {
    set_timeout(client, 500);
    char buf[16] = {};
    const ssize_t n = ::read(client, buf, sizeof buf - 1);
    if (n >= 4 && std::strncmp(buf, "show", 4) == 0) {
      if (g_on_show && *g_on_show) (*g_on_show)();
      (void)!::write(client, "ok\n", 3);
    }
  }
  ::close(client);
  return G_SOURCE_CONTINUE;
}

// One instance per user and X display: a display is this platform's login session, and the
// same user on two displays runs one instance on each.
std::string session_name() {
  const char* display = std::getenv("DISPLAY");
  std::string d = display ? display : "";
  // ":0" and ":0.0" are the same session; only the screen number differs.
  if (auto colon = d.rfind(':'); colon != std::string::npos) {
    if (auto dot = d.find('.', colon); dot != std::string::npos) d.resize(dot);
  }
  std::string out = "instance";
  if (!d.empty()) out += "-";
  for (char c : d) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  return out;
}

}  // namespace

bool ensure_single_instance() {
  auto dir = paths::private_temp_dir();
  if (!dir) return false;
  const std::string name = session_name();
  const std::string lock_path = (dir.value() / (name + ".lock")).string();
  const std::string socket_path = (dir.value() / (name + ".sock")).string();
  const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return false;
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    ask_running_instance(socket_path);
    return false;
  }
  // The lock stays held until the process ends: the descriptor is never closed.
  listen_for_later_starts(socket_path);
  return true;
}

void serve_instance_requests(std::function<void()> on_show) {
  if (g_listen_fd < 0) return;
  g_on_show = new std::function<void()>(std::move(on_show));
  g_unix_fd_add(g_listen_fd, G_IO_IN, on_connection, nullptr);
}

}  // namespace lumora::host
