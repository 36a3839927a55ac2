#pragma once
// Applying a staged update: copy the installer aside, check it, start it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "updater/config.h"

namespace lumora::updater {

inline constexpr const char* kInstallerMissingText = "Oppdateringsfilen ble ikke funnet på disk.";
inline constexpr const char* kInstallerStartFailedText = "Kunne ikke starte oppdateringsprogrammet.";

class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // The desktop's own start ("open"), or elevated ("runas"); true when it started.
  virtual bool shell_launch(const std::filesystem::path& file, const std::vector<std::string>& params,
                            bool elevated) = 0;
  // The file itself, with the whole parameter text as its one argument.
  virtual Status start_direct(const std::filesystem::path& file, const std::string& param_text) = 0;
};

// Detached starts in a new session; elevated through pkexec.
InstallerLauncher& system_installer_launcher();

// "/S" and "/D=<folder of the executable>" (only "/S" when the folder is unknown).
std::vector<std::string> installer_parameters(const std::optional<std::filesystem::path>& exe);

// true: an installer was started. `temp_dir`: the private folder for the copy (none: no copy).
Result<bool> apply_staged_update(const UpdaterConfig& config, InstallerLauncher& launcher,
                                 const std::optional<std::filesystem::path>& exe,
                                 const std::filesystem::path& app_data_dir,
                                 const std::optional<std::filesystem::path>& temp_dir);

}  // namespace lumora::updater
