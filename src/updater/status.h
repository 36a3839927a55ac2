#pragma once
// What the program knows about updates: the process-wide record, the staging folder and
// whether this copy is a portable installation.

#include <filesystem>
#include <optional>
#include <string>

#include "core/records.h"

namespace lumora::updater {

inline constexpr const char* kInstallerFileName = "Lumora-Update-Setup.run";
inline constexpr const char* kStagedVersionFileName = "staged_version.txt";
// The publisher's signature over the staged installer; it travels with it.
inline constexpr const char* kSignatureFileName = "Lumora-Update-Setup.run.sig";
// A copy on a stick or in a folder of its own is marked portable by this file beside the
// executable; a build tree (CMakeCache.txt beside it) counts as portable too.
inline constexpr const char* kPortableMarkerName = "PORTABLE";

std::filesystem::path staging_dir(const std::filesystem::path& app_data_dir);

// The staged version text when a newer installer waits on disk; otherwise none, and a staging
// folder holding nothing newer is removed.
std::optional<std::string> staged_update_version(const std::filesystem::path& app_data_dir);

// `exe`: the running executable (none when unknown).
bool is_portable_install(const std::optional<std::filesystem::path>& exe);
// A path where the system installs programs (/opt, /usr): such copies are never portable and
// update with the administrator's rights.
bool is_system_install_path(const std::filesystem::path& path);
// The program's own folder: the installation folder for a copy the installer made, else the
// executable's folder; none when unknown.
std::optional<std::filesystem::path> program_folder(const std::optional<std::filesystem::path>& exe);

// The record every start begins with.
UpdateStatus initial_update_status();
UpdateStatus read_update_status();
void store_update_status(const UpdateStatus& status);

// Keeps `reason` (texts.h) in the record's notes for the update panel, and answers a copy.
UpdateStatus note_failed_check(const std::string& reason);

// Refreshes the record from the disk (never the network) and answers a copy.
UpdateStatus get_update_status(const std::filesystem::path& app_data_dir,
                               const std::optional<std::filesystem::path>& exe);

}  // namespace lumora::updater
