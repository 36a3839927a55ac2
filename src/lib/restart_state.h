#pragma once
// Bringing the windows back as they were after an update restarted the program.

#include <filesystem>
#include <memory>

#include "lib/host.h"

namespace lumora {

void restore_window_after_update(const std::shared_ptr<Window>& main, const std::filesystem::path& app_data_dir,
                                 bool seb_detected);

}  // namespace lumora
