#pragma once
// The update check: ask the feed, compare, and stage a newer signed installer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"
#include "net/fetcher.h"
#include "updater/config.h"

namespace lumora::updater {

inline constexpr std::chrono::seconds kFeedMaxTime{10};
inline constexpr std::chrono::seconds kInstallerMaxTime{180};
inline constexpr std::size_t kFeedMaxBytes = 1 << 20;
// The installer holds the program, the page and the lexicon; a transfer past this is no
// installer of ours, and it must not fill the disk.
inline constexpr std::uintmax_t kInstallerMaxBytes = std::uintmax_t{1} << 30;

// Removes the parts of installer downloads that a program ending mid-download left in `dir`.
void remove_stale_parts(const std::filesystem::path& dir);

// The detached signature lies beside the installer: its path with ".sig" added.
std::string signature_url(std::string_view link);

// Never fails: whatever goes wrong answers the on-disk status.
UpdateStatus check_for_updates(const UpdaterConfig& config, net::Fetcher& fetcher,
                               const std::optional<std::filesystem::path>& exe,
                               const std::filesystem::path& app_data_dir, bool seb_detected);

}  // namespace lumora::updater
