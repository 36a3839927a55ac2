#pragma once
// Bringing the windows back as they were after an update restarted the program.

#include <filesystem>
#include <memory>

#include "core/host.h"
#include "core/restart_file.h"

namespace lumora {

// Once, during setup: reads and deletes the file, then hides, shrinks or (with the exam
// browser running) shows the main window.
void restore_window_after_update(const std::shared_ptr<Window>& main, const std::filesystem::path& app_data_dir,
                                 bool seb_detected);

}  // namespace lumora
