#pragma once
// The first-start desktop link and starting at login, both as XDG desktop entries.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lumora {

inline constexpr const char* kShortcutFlagName = "shortcut_installed_v1.flag";
inline constexpr const char* kShortcutDescription = "Lumora Lese- og Skrivestøtte";

// Once per data folder: writes the flag, then makes the desktop link on its own thread.
void install_desktop_shortcut_once(const std::filesystem::path& app_data_dir);
// Writes Lumora.desktop for the running executable into the desktop folder.
void create_desktop_shortcut();

// One argument of an Exec line, quoted by the desktop-entry rules (including the escaping of
// the value string itself and of '%').
std::string desktop_exec_argument(std::string_view arg);
// A complete desktop entry that starts `exe`.
std::string desktop_entry_text(const std::string& exe, bool autostart);

// $XDG_CONFIG_HOME/autostart/<app id>.desktop (or under HOME/.config); none without either.
std::optional<std::filesystem::path> autostart_entry_path();
Result<bool> set_autostart(bool enable);
bool get_autostart_status();

}  // namespace lumora
