#pragma once
// Per-user folders from the XDG environment, so tests can sandbox every one of them.

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace lumora::paths {

inline constexpr const char* kAppId = "no.lumora.app";

std::filesystem::path home();             // HOME, else USERPROFILE, else "."
std::filesystem::path data_home();        // XDG_DATA_HOME, else ~/.local/share
std::filesystem::path config_home();      // XDG_CONFIG_HOME, else ~/.config
std::filesystem::path app_data_dir();     // data_home()/kAppId
std::optional<std::filesystem::path> runtime_dir();  // XDG_RUNTIME_DIR when usable
std::filesystem::path downloads_dir();    // home()/Downloads
std::filesystem::path desktop_dir();      // XDG_DESKTOP_DIR, user-dirs.dirs, else ~/Desktop
std::optional<std::filesystem::path> executable_path();
std::optional<std::filesystem::path> executable_dir();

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
