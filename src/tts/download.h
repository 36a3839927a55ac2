#pragma once
// Downloads of speech models: into "<target>.part", checked, and only then renamed into
// place, so a failed or forged download never replaces a model that works.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace lumora::tts {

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

// Fetches `url` (https only; loopback http under the updater's test setting) into the part
// file, checks it and renames it over `target`. The part file is gone afterwards, whatever
// happened; `target` is touched only by the final rename. `error` gets the reason when the
// part file could not be made (kCannotStart).
DownloadOutcome download_checked(const std::string& url, const std::filesystem::path& target,
                                 std::chrono::seconds max_time, const DownloadCheck& check,
                                 std::string* error = nullptr);

// Removes what a program ending mid-download left in these folders: part files (".part") and
// configurations still waiting for their model (".new").
void remove_part_files(const std::vector<std::filesystem::path>& folders);

// Format checks of the downloaded files.
// An ONNX model: a protobuf ModelProto whose fields up to the graph are ONNX's own, whose
// graph fits in the file and starts with graph fields, the first node naming its operator.
bool looks_like_onnx(std::string_view head, std::uintmax_t size);
bool looks_like_ggml(std::string_view head, std::uintmax_t size);  // the GGML magic 0x67676d6c, little-endian
// A voice configuration: a JSON object with what the engine needs to speak with the model:
// the sample rate, the phoneme ids and, for espeak phonemes, the espeak voice.
bool looks_like_voice_config(std::string_view head, std::uintmax_t size);

}  // namespace lumora::tts
