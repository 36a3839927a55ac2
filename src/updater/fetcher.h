#pragma once
// Downloads from the update host: the port the update check uses, the address rules and the
// guard that keeps two downloads of the same target from running at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lumora::updater {

struct NetPolicy {
  // Test setting: plain http (and https) to this machine's loopback address.
  bool allow_loopback = false;
  // Test setting: trust this CA file instead of the system's.
  std::optional<std::string> ca_file;
  // A transfer slower than low_speed_bytes a second for this long is given up, so a host that
  // hardly sends holds nothing for the whole time limit.
  std::chrono::seconds low_speed_time{30};
  long low_speed_bytes = 1024;
};

// https anywhere; http only to the loopback address and only when the policy allows it.
bool url_allowed(std::string_view url, const NetPolicy& policy);

class Fetcher {
 public:
  virtual ~Fetcher() = default;
  // The body of a successful (2xx) answer, at most max_bytes long.
  virtual Result<std::string> fetch_text(const std::string& url, std::chrono::seconds max_time,
                                         std::size_t max_bytes) = 0;
  // Writes the body into `dest` (created or emptied), failing as soon as it would pass
  // max_bytes. On failure `dest` may hold a part.
  virtual Status download_file(const std::string& url, const std::filesystem::path& dest,
                               std::chrono::seconds max_time, std::uintmax_t max_bytes) = 0;
};

// libcurl, following at most 10 redirects, each checked by url_allowed.
std::unique_ptr<Fetcher> make_curl_fetcher(NetPolicy policy);

// Holds the target (a file path or an address) for as long as it lives; a second holder of
// the same target waits until the first is done.
class TargetLock {
 public:
  explicit TargetLock(std::string target);
  ~TargetLock();
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;

 private:
  std::string target_;
};

}  // namespace lumora::updater
