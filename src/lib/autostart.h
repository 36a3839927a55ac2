#pragma once
// The first-start desktop link and starting at login.

#include <filesystem>

#include "lib/result.h"

namespace lumora {

void install_desktop_shortcut_once(const std::filesystem::path& app_data_dir);
Result<bool> set_autostart(bool enable);
bool get_autostart_status();

}  // namespace lumora
