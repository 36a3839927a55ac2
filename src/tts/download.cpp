/*
 * Downloads one file into a part file beside the target and checks it there. Only a file that
 * passes the checks is renamed into place. The part file is always removed before the function
 * returns. Small format checks judge the first bytes of a download.
 */
#include "tts/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "updater/config.h"
#include "updater/fetcher.h"

namespace lumora::tts {

namespace fs = std::filesystem;

namespace {

// 1 << 20 bytes, so the checks see at most the first MiB.
constexpr std::size_t kHeadBytes = 1 << 20;

// Returns an empty string when the file cannot be opened. A file shorter than `n` gives only the
// bytes that were read.
std::string read_head(const fs::path& p, std::size_t n) {
  std::string out(n, '\0');
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return {};
  out.resize(std::fread(out.data(), 1, n, f));
  std::fclose(f);
  return out;
}

}  // namespace

// Appends to the whole file name, so "voice.onnx" becomes "voice.onnx.part".
fs::path part_path(const fs::path& target) {
  fs::path p = target;
  p += ".part";
  return p;
}

DownloadOutcome download_checked(const std::string& url, const fs::path& target, std::chrono::seconds max_time,
                                 const DownloadCheck& check, std::string* error) {
  const fs::path part = part_path(target);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  // Clears a part file left by an earlier run, so the checks never judge stale bytes.
  fs::remove(part, ec);
  {
    // Made here first so a folder that cannot take the file is told apart from a failed transfer.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (error) *error = std::strerror(errno);
      return DownloadOutcome::kCannotStart;
    }
    ::close(fd);
  }
  auto fetcher = updater::make_curl_fetcher(updater::config_from_settings().net);
  auto got = fetcher->download_file(url, part, max_time);
  bool good = got.ok();
  if (good) {
    const auto size = fs::file_size(part, ec);
    // Checked in order: the transfer, the size, the minimum size, then the optional accept
    // function on the head. A missing accept function lets any file of at least min_bytes pass.
    good = !ec && size >= check.min_bytes && (!check.accept || check.accept(read_head(part, kHeadBytes)));
  }
  if (good) {
    fs::rename(part, target, ec);
    good = !ec;
  }
  // After a successful rename the part file no longer exists. The error is ignored in that case,
  // so this is harmless.
  fs::remove(part, ec);
  return good ? DownloadOutcome::kDone : DownloadOutcome::kFailed;
}

bool looks_like_onnx(std::string_view bytes) { return !bytes.empty() && bytes[0] == 0x08; }

bool looks_like_ggml(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == "lmgg"; }

bool looks_like_json_object(std::string_view bytes) {
  auto doc = nlohmann::json::parse(bytes, nullptr, false);
  return doc.is_object();
}

}  // namespace lumora::tts
