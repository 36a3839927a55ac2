/*
 * Finds the user's home, XDG data, config, runtime and user folders, the running executable and
 * its install layout, and a private temporary folder. Every lookup reads environment variables
 * through env, which treats an unset variable and an empty one alike. XDG variables must also hold
 * an absolute path to count. When they do not, the XDG defaults under home are used, and home
 * itself falls back from HOME to USERPROFILE and then to ".".
 */
#include "core/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace lumora::paths {

namespace fs = std::filesystem;

static std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

fs::path home() {
  if (auto h = env("HOME")) return *h;
  if (auto h = env("USERPROFILE")) return *h;
  return ".";
}

// XDG variables must hold absolute paths; relative ones are ignored.
static std::optional<fs::path> xdg(const char* name) {
  auto v = env(name);
  if (!v || (*v)[0] != '/') return std::nullopt;
  return fs::path(*v);
}

fs::path data_home() { return xdg("XDG_DATA_HOME").value_or(home() / ".local" / "share"); }
fs::path config_home() { return xdg("XDG_CONFIG_HOME").value_or(home() / ".config"); }
fs::path app_data_dir() { return data_home() / kAppId; }

// Example: "/opt/share::rel:/usr/share" gives /opt/share and /usr/share. Empty and relative items
// are dropped, and a list that leaves none falls back to the two defaults.
std::vector<fs::path> data_dirs() {
  std::vector<fs::path> out;
  const std::string list = env("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
  std::size_t start = 0;
  // The loop also runs when start equals the size, so the item after a trailing colon is read.
  // npos is clamped to the size, so the last item ends at the end of the text.
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string item = list.substr(start, colon - start);
    if (!item.empty() && item[0] == '/') out.emplace_back(item);
    start = colon + 1;
  }
  if (out.empty()) out = {"/usr/local/share", "/usr/share"};
  return out;
}

std::optional<fs::path> runtime_dir() {
  auto d = xdg("XDG_RUNTIME_DIR");
  if (!d) return std::nullopt;
  struct stat st {};
  // The runtime folder counts only when it is a directory owned by this user.
  if (::stat(d->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return std::nullopt;
  return d;
}

// An XDG user folder: the variable itself, else its line in user-dirs.dirs (such as
// XDG_DESKTOP_DIR="$HOME/Skrivebord").
static std::optional<fs::path> configured_user_dir(const std::string& name) {
  if (auto d = xdg(name.c_str())) return *d;
  std::ifstream in(config_home() / "user-dirs.dirs");
  std::string line;
  const std::string prefix = name + "=\"";
  while (std::getline(in, line)) {
    // Only the first line for this variable counts; a value that starts with neither $HOME nor
    // '/', or has no closing quote, ends the search with nothing.
    if (line.rfind(prefix, 0) != 0) continue;
    auto end = line.find('"', prefix.size());
    if (end == std::string::npos) break;
    std::string value = line.substr(prefix.size(), end - prefix.size());
    // Example: "$HOME/Skrivebord" gives home()/Skrivebord; relative_path drops the leading slash
    // so that joining does not replace home.
    if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
    if (!value.empty() && value[0] == '/') return fs::path(value);
    break;
  }
  return std::nullopt;
}

fs::path downloads_dir() { return configured_user_dir("XDG_DOWNLOAD_DIR").value_or(home() / "Downloads"); }

std::optional<fs::path> desktop_dir() {
  auto d = configured_user_dir("XDG_DESKTOP_DIR");
  std::error_code ec;
  // "$HOME" alone means the user has no desktop folder of its own.
  if (!d || !fs::is_directory(*d, ec) || fs::equivalent(*d, home(), ec)) return std::nullopt;
  return d;
}

std::optional<fs::path> executable_path() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return p;
}

static bool private_dir_ok(const fs::path& p) {
  struct stat st {};
  // lstat makes a symlink at the path fail the check, since its target is never examined. The
  // folder must belong to this user and have no group or other permission bits.
  if (::lstat(p.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

Result<fs::path> private_temp_dir() {
  fs::path base;
  if (auto r = runtime_dir()) {
    base = *r / "lumora";
  } else {
    base = fs::path(env("TMPDIR").value_or("/tmp")) / ("lumora-" + std::to_string(::getuid()));
  }
  // An existing folder is accepted here and checked next, so one owned by another user or open to
  // others is refused by private_dir_ok.
  if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
    return Err{"Kunne ikke lage midlertidig mappe: " + base.string()};
  }
  if (!private_dir_ok(base)) {
    return Err{"Den midlertidige mappen er ikke privat: " + base.string()};
  }
  return base;
}

std::optional<fs::path> executable_dir() {
  auto exe = executable_path();
  if (!exe || !exe->has_parent_path()) return std::nullopt;
  return exe->parent_path();
}

// Recognises the layout <folder>/<dir>/<exe> in which <folder>/current is a symlink that resolves
// to <dir>, and returns <folder>; a root or parentless <dir> gives nothing.
std::optional<fs::path> install_folder(const fs::path& exe) {
  if (!exe.has_parent_path()) return std::nullopt;
  const fs::path dir = exe.parent_path();
  if (!dir.has_parent_path() || dir == dir.root_path()) return std::nullopt;
  const fs::path link = dir.parent_path() / "current";
  std::error_code ec;
  if (!fs::is_symlink(link, ec)) return std::nullopt;
  if (!fs::equivalent(link, dir, ec) || ec) return std::nullopt;
  return dir.parent_path();
}

std::optional<fs::path> launcher_path() {
  auto exe = executable_path();
  if (!exe) return std::nullopt;
  // The path goes through the current link, not the resolved folder, so it follows the link if the
  // link is later pointed at another folder.
  if (auto folder = install_folder(*exe)) return *folder / "current" / exe->filename();
  return exe;
}

fs::path find_shipped(const fs::path& resource_dir, const std::string& name, const std::optional<fs::path>& exe_dir,
                      bool also_beside_exe) {
  // Candidates are tried in order: resource_dir/resources, resource_dir, resources under the
  // working directory, then the executable's resources folder and, when asked, the executable's
  // own folder. The first one that exists wins.
  std::vector<fs::path> candidates = {resource_dir / "resources" / name, resource_dir / name,
                                      fs::path("resources") / name};
  if (exe_dir) {
    candidates.push_back(*exe_dir / "resources" / name);
    if (also_beside_exe) candidates.push_back(*exe_dir / name);
  }
  for (const auto& c : candidates) {
    std::error_code ec;
    if (fs::exists(c, ec)) return c;
  }
  // When no candidate exists the first one is returned anyway, so callers may get a path that does
  // not exist.
  return candidates.front();
}

}  // namespace lumora::paths
