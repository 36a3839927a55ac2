/*
 * Downloads to "<target>.part" through the curl fetcher, checks size and content, then renames the
 * part file over the target. The part file is removed on every way out. Also sweeps leftover
 * ".part" and ".new" files from folders.
 */
#include "net/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/fetcher.h"

namespace lumora::net {

namespace fs = std::filesystem;

namespace {

// 1 << 20 = 1048576 bytes, the head given to the accept check.
constexpr std::size_t kHeadBytes = 1 << 20;

// Up to n bytes, fewer for a shorter file, empty if the file cannot be opened.
std::string read_head(const fs::path& p, std::size_t n) {
  std::string out(n, '\0');
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return {};
  out.resize(std::fread(out.data(), 1, n, f));
  std::fclose(f);
  return out;
}

}  // namespace

fs::path part_path(const fs::path& target) {
  fs::path p = target;
  p += ".part";
  return p;
}

DownloadOutcome download_checked(const std::string& url, const fs::path& target, std::chrono::seconds max_time,
                                 const DownloadCheck& check, std::string* error) {
  const fs::path part = part_path(target);
  std::error_code ec;
  // Errors are ignored here; the open below reports a folder that cannot take the file.
  fs::create_directories(target.parent_path(), ec);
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
  auto fetcher = make_curl_fetcher(net_policy_from_settings());
  auto got = fetcher->download_file(url, part, max_time, check.max_bytes);
  bool good = got.ok();
  if (good) {
    // min_bytes catches an empty or cut-short body that the transfer accepted; the max check
    // repeats the fetcher's cap.
    const auto size = fs::file_size(part, ec);
    good = !ec && size >= check.min_bytes && size <= check.max_bytes &&
           (!check.accept || check.accept(read_head(part, kHeadBytes), size));
  }
  if (good) {
    fs::rename(part, target, ec);
    good = !ec;
  }
  // After a successful rename the part file is already gone, and this removal only sets ec.
  fs::remove(part, ec);
  return good ? DownloadOutcome::kDone : DownloadOutcome::kFailed;
}

void remove_part_files(const std::vector<fs::path>& folders) {
  for (const auto& dir : folders) {
    std::error_code ec;
    // A missing or unreadable folder sets ec and the loop runs zero times.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      std::error_code ignored;
      const auto ext = e.path().extension();
      if ((ext == ".part" || ext == ".new") && e.is_regular_file(ignored)) fs::remove(e.path(), ignored);
    }
  }
}

}  // namespace lumora::net
