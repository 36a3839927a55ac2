#include "core/paths.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::optional<fs::path> runtime_dir() {
  auto d = xdg("XDG_RUNTIME_DIR");
  if (!d) return std::nullopt;
  struct stat st {};
  if (::stat(d->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return std::nullopt;
  return d;
}

fs::path downloads_dir() { return home() / "Downloads"; }

fs::path desktop_dir() {
  if (auto d = xdg("XDG_DESKTOP_DIR")) return *d;
  // user-dirs.dirs holds lines such as XDG_DESKTOP_DIR="$HOME/Skrivebord".
  std::ifstream in(config_home() / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "XDG_DESKTOP_DIR=\"";
    if (line.rfind(prefix, 0) != 0) continue;
    auto end = line.find('"', prefix.size());
    if (end == std::string::npos) break;
    std::string value = line.substr(prefix.size(), end - prefix.size());
    if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
    if (!value.empty() && value[0] == '/') return value;
    break;
  }
  return home() / "Desktop";
}

std::optional<fs::path> executable_path() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return p;
}

static bool private_dir_ok(const fs::path& p) {
  struct stat st {};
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

fs::path find_shipped(const fs::path& resource_dir, const std::string& name, const std::optional<fs::path>& exe_dir,
                      bool also_beside_exe) {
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
  return candidates.front();
}

}  // namespace lumora::paths
