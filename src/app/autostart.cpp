/*
 * Writes the XDG desktop entries for the applications menu, the desktop folder and login
 * autostart, and reports whether autostart is on. desktop_entry_text builds each entry from an
 * executable path and an icon, quoting the Exec value through desktop_exec_argument, and
 * write_entry or write_text put it on disk. install_desktop_shortcut_once writes its flag file
 * before starting create_desktop_shortcut on a detached thread, so the entries are tried at most
 * once while the flag exists. set_autostart writes or removes the file at autostart_entry_path,
 * and get_autostart_status only checks that this file exists.
 */
#include "app/autostart.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "core/paths.h"
#include "core/process.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// Where no executable path can be found, the program is looked up on PATH.
constexpr const char* kFallbackExec = "lumora";

// The error_code overload turns errors such as a denied permission into "absent" instead of
// throwing.
bool path_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Truncates any existing file. The stream is checked after opening and again after the flush, so a
// write that fails partway is reported; when errno is zero after a failed flush, the text for EIO
// is used.
Status write_text(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) return Err{std::strerror(errno)};
  out << text;
  out.flush();
  if (!out) return Err{std::strerror(errno ? errno : EIO)};
  return ok_status();
}

// An entry whose folder is missing is written into a new one; the entry is marked executable,
// since desktops only start trusted entries.
Status write_entry(const fs::path& p, const std::string& text) {
  std::error_code ec;
  // A folder that cannot be created is not reported here; write_text then fails to open the file
  // and reports that.
  fs::create_directories(p.parent_path(), ec);
  if (auto st = write_text(p, text); !st) return st;
  ::chmod(p.c_str(), 0755);
  return ok_status();
}

// Searches data_home first, then each of data_dirs, for applications/kMenuEntryName; any match
// counts, whichever program wrote it.
bool menu_entry_installed() {
  std::vector<fs::path> dirs = {paths::data_home()};
  for (const auto& d : paths::data_dirs()) dirs.push_back(d);
  for (const auto& d : dirs) {
    if (path_exists(d / "applications" / kMenuEntryName)) return true;
  }
  return false;
}

}  // namespace

// Trace for the argument a"b%: the first pass gives "a\"b%%" (quote escaped, percent doubled), and
// the second pass doubles the backslash, giving "a\\"b%%".
std::string desktop_exec_argument(std::string_view arg) {
  // Inside double quotes, ", `, $ and \ take a backslash; % is a field code unless doubled.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The value-string escapes apply before the quoting is read, so backslashes double again.
  std::string out;
  // Newline, tab and carriage return become two-character escapes here, after quoting, so they
  // never appear raw in the entry line.
  for (char c : quoted) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Fixed header, Comment, Exec, Icon and Terminal lines, then one line that depends on kind; a
// kDesktopLink entry gets no extra line.
std::string desktop_entry_text(const std::string& exe, const std::string& icon, DesktopEntryKind kind) {
  std::string t =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=Lumora\n";
  t += "Comment=";
  t += kShortcutDescription;
  t += "\nExec=" + desktop_exec_argument(exe) + "\n";
  // Icon is a plain string: only the value-string escapes apply.
  t += "Icon=";
  // Only backslash and newline are escaped here; there is no quoting and no doubling of '%'.
  for (char c : icon) {
    if (c == '\\') t += "\\\\";
    else if (c == '\n') t += "\\n";
    else t += c;
  }
  t += "\nTerminal=false\n";
  if (kind == DesktopEntryKind::kMenu) t += "Categories=Education;Utility;Accessibility;\n";
  if (kind == DesktopEntryKind::kAutostart) t += "X-GNOME-Autostart-enabled=true\n";
  return t;
}

std::string desktop_icon_for(const fs::path& exe) {
  const fs::path beside = exe.parent_path() / (std::string(kIconName) + ".png");
  // A relative exe path always gets the theme name, even when a picture sits beside it.
  return exe.is_absolute() && path_exists(beside) ? beside.string() : std::string(kIconName);
}

void create_desktop_shortcut() {
  // With no launcher path nothing is written at all, unlike set_autostart, which falls back to
  // kFallbackExec.
  auto exe = paths::launcher_path();
  if (!exe) return;
  const std::string icon = desktop_icon_for(*exe);
  // An existing menu entry is left untouched, but the desktop-folder link below is rewritten on
  // every call.
  if (!menu_entry_installed()) {
    (void)write_entry(paths::data_home() / "applications" / kMenuEntryName,
                      desktop_entry_text(exe->string(), icon, DesktopEntryKind::kMenu));
  }
  if (auto desktop = paths::desktop_dir()) {
    (void)write_entry(*desktop / kDesktopLinkName, desktop_entry_text(exe->string(), icon, DesktopEntryKind::kDesktopLink));
  }
}

void install_desktop_shortcut_once(const fs::path& app_data_dir) {
  const fs::path flag = app_data_dir / kShortcutFlagName;
  if (path_exists(flag)) return;
  // The flag comes first, so a failed attempt is never repeated.
  (void)write_text(flag, "1");
  // Detached: the caller does not wait, and every failure in the entries is dropped.
  std::thread(create_desktop_shortcut).detach();
}

std::optional<fs::path> autostart_entry_path() {
  fs::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // XDG_CONFIG_HOME counts only when it is absolute; an empty or relative value falls back to
  // HOME/.config.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (home && *home) {
    base = fs::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / "autostart" / (std::string(paths::kAppId) + ".desktop");
}

Result<bool> set_autostart(bool enable) {
  auto path = autostart_entry_path();
  // With neither variable set, both enabling and disabling answer false without an error.
  if (!path) return false;
  std::error_code ec;
  if (!enable) {
    // Removal errors, including a file that was never there, are ignored, and disabling answers
    // false either way.
    fs::remove(*path, ec);
    return false;
  }
  auto launcher = paths::launcher_path();
  const std::string exe = launcher ? launcher->string() : std::string(kFallbackExec);
  const std::string icon = launcher ? desktop_icon_for(*launcher) : std::string(kIconName);
  // A folder that cannot be made is reported through the write below, not here.
  fs::create_directories(path->parent_path(), ec);
  if (auto st = write_text(*path, desktop_entry_text(exe, icon, DesktopEntryKind::kAutostart)); !st) {
    return Err{st.error()};
  }
  return true;
}

bool get_autostart_status() {
  auto path = autostart_entry_path();
  return path && path_exists(*path);
}

}  // namespace lumora
