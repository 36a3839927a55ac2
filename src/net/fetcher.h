#pragma once
// Downloads over the network: the port the update check and the model downloads use, the
// address rules, and the settings they are made with.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lumora::net {

// Test settings: loopback http and a private CA, for the suites' local servers.
inline constexpr const char* kTestLoopbackSetting = "update_test_loopback";
inline constexpr const char* kTestCaFileSetting = "update_test_ca_file";
// Test setting: seconds of a too slow transfer before it is given up (instead of 30).
inline constexpr const char* kTestLowSpeedSetting = "update_test_low_speed_seconds";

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

// The policy as the settings give it now.
NetPolicy net_policy_from_settings();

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

}  // namespace lumora::net
