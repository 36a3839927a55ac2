#pragma once
// Per-user folders from the XDG environment, so tests can sandbox every one of them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace lumora::paths {

inline constexpr const char* kAppId = "no.lumora.app";

std::filesystem::path home();             // HOME, else USERPROFILE, else "."
std::filesystem::path data_home();        // XDG_DATA_HOME, else ~/.local/share
std::filesystem::path config_home();      // XDG_CONFIG_HOME, else ~/.config
std::filesystem::path app_data_dir();     // data_home()/kAppId
// XDG_DATA_DIRS (absolute entries only), else /usr/local/share and /usr/share.
std::vector<std::filesystem::path> data_dirs();
std::optional<std::filesystem::path> runtime_dir();  // XDG_RUNTIME_DIR when usable
std::filesystem::path downloads_dir();    // XDG_DOWNLOAD_DIR, user-dirs.dirs, else ~/Downloads
// The desktop folder only where the desktop has one: XDG_DESKTOP_DIR (the variable, else its
// line in user-dirs.dirs) naming an existing folder.
std::optional<std::filesystem::path> desktop_dir();
std::optional<std::filesystem::path> executable_path();
std::optional<std::filesystem::path> executable_dir();

// The installer keeps every version in a folder of its own inside the installation folder and
// points the link `current` at the one in use, so the running executable's real path names a
// versioned folder. The installation folder of `exe`: its folder's parent when that holds
// `current` pointing at the executable's folder; none for a copy the installer did not make.
std::optional<std::filesystem::path> install_folder(const std::filesystem::path& exe);
// The program as menus and autostart should start it: <installation folder>/current/<name>
// for an installed copy (stays valid across updates), else the running executable itself.
std::optional<std::filesystem::path> launcher_path();

// Where a file or folder the program ships (the lexicon, the speech engine folder) is looked
// for, in order: <resources>/resources/<name>, <resources>/<name>, ./resources/<name>, then
// <exe_dir>/resources/<name> and, with `also_beside_exe`, <exe_dir>/<name>. The first that
// exists wins; when none does, the first place.
std::filesystem::path find_shipped(const std::filesystem::path& resource_dir, const std::string& name,
                                   const std::optional<std::filesystem::path>& exe_dir, bool also_beside_exe);

// A folder only this user can enter (mode 0700, owned by us, not a symlink), created on
// demand under XDG_RUNTIME_DIR, else TMPDIR or /tmp as "lumora-<uid>".
Result<std::filesystem::path> private_temp_dir();

}  // namespace lumora::paths
