#pragma once
// The tray icon: an Ayatana indicator with the program's menu, and the icon file it shows.
// Internal to the GTK host.

#include <filesystem>
#include <memory>

#include "core/host.h"
#include "platform/linux/host/assets.h"

namespace lumora::host {

// The indicator with its menu; an error when the tray host cannot make one. The icon is
// `icon_dir`/lumora.png, or a theme icon when the folder is empty.
Result<std::shared_ptr<TrayIcon>> make_indicator_tray(App& app, TraySpec spec, const std::filesystem::path& icon_dir);

// Writes the page's app icon where the tray can read it and makes it every window's icon; the
// folder it went to, or empty when there is no icon to be had.
std::filesystem::path write_tray_icon(const EmbeddedAssets& assets);

}  // namespace lumora::host
