#pragma once
// Downloads of files that must be whole and of the right kind (the speech models): into
// "<target>.part", checked, and only then renamed into place, so a failed or forged download
// never replaces a file that works.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace lumora::net {

enum class DownloadOutcome { kDone, kCannotStart, kFailed };

struct DownloadCheck {
  std::uintmax_t min_bytes = 1;
  // The transfer is given up as soon as it passes this.
  std::uintmax_t max_bytes = 0;
  // Looks at the file's first MiB (all of a small file) and its whole size; false rejects it.
  std::function<bool(std::string_view head, std::uintmax_t size)> accept;
};

// The file a download writes before it is checked.
std::filesystem::path part_path(const std::filesystem::path& target);

// Fetches `url` (https only; loopback http under the test setting) into the part file,
// checks it and renames it over `target`. The part file is gone afterwards, whatever
// happened; `target` is touched only by the final rename. `error` gets the reason when the
// part file could not be made (kCannotStart).
DownloadOutcome download_checked(const std::string& url, const std::filesystem::path& target,
                                 std::chrono::seconds max_time, const DownloadCheck& check,
                                 std::string* error = nullptr);

// Removes what a program ending mid-download left in these folders: part files (".part") and
// configurations still waiting for their model (".new").
void remove_part_files(const std::vector<std::filesystem::path>& folders);

}  // namespace lumora::net
