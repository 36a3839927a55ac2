#pragma once
// The first-start menu entry and desktop link, and starting at login, all as XDG desktop entries.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lumora {

inline constexpr const char* kShortcutFlagName = "shortcut_installed_v1.flag";
inline constexpr const char* kShortcutDescription = "Lumora Lese- og Skrivestøtte";
// The applications-menu entry; the installer writes one of the same name.
inline constexpr const char* kMenuEntryName = "lumora.desktop";
inline constexpr const char* kDesktopLinkName = "Lumora.desktop";
// The icon's name in the icon theme, where the installer puts it.
inline constexpr const char* kIconName = "lumora";

enum class DesktopEntryKind { kMenu, kDesktopLink, kAutostart };

// Once per data folder: writes the flag, then makes the entries on their own thread.
void install_desktop_shortcut_once(const std::filesystem::path& app_data_dir);
// The applications-menu entry (unless one is installed already) and the desktop-folder link
// (only where the desktop has a folder), both for the program as it is installed.
void create_desktop_shortcut();

// One argument of an Exec line, quoted by the desktop-entry rules (including the escaping of
// the value string itself and of '%').
std::string desktop_exec_argument(std::string_view arg);
// A complete desktop entry that starts `exe`, with `icon` (a theme name or an absolute path).
std::string desktop_entry_text(const std::string& exe, const std::string& icon, DesktopEntryKind kind);
// The icon for entries that start `exe`: the picture shipped beside it, else the theme's.
std::string desktop_icon_for(const std::filesystem::path& exe);

// $XDG_CONFIG_HOME/autostart/<app id>.desktop (or under HOME/.config); none without either.
std::optional<std::filesystem::path> autostart_entry_path();
Result<bool> set_autostart(bool enable);
bool get_autostart_status();

}  // namespace lumora
