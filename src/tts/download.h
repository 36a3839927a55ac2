#pragma once
// Downloads of speech models: into "<target>.part", checked, and only then renamed into
// place, so a failed or forged download never replaces a model that works.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lumora::tts {

enum class DownloadOutcome { kDone, kCannotStart, kFailed };

struct DownloadCheck {
  std::size_t min_bytes = 1;
  // Looks at the file's first MiB (all of a small file); false rejects it.
  std::function<bool(std::string_view)> accept;
};

// The file a download writes before it is checked.
std::filesystem::path part_path(const std::filesystem::path& target);

// Fetches `url` (https only; loopback http under the updater's test setting) into the part
// file, checks it and renames it over `target`. The part file is gone afterwards, whatever
// happened; `target` is touched only by the final rename. `error` gets the reason when the
// part file could not be made (kCannotStart).
DownloadOutcome download_checked(const std::string& url, const std::filesystem::path& target,
                                 std::chrono::seconds max_time, const DownloadCheck& check,
                                 std::string* error = nullptr);

// Format checks of the downloaded files.
bool looks_like_onnx(std::string_view bytes);   // protobuf ModelProto: field 1 (ir_version) first
bool looks_like_ggml(std::string_view bytes);   // the GGML magic 0x67676d6c, little-endian
bool looks_like_json_object(std::string_view bytes);

}  // namespace lumora::tts
