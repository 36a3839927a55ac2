#pragma once
// Where updates come from and how they are trusted.

#include <optional>
#include <string>

#include "net/fetcher.h"

namespace lumora::updater {

inline constexpr const char* kFeedUrlSetting = "update_feed_url";
inline constexpr const char* kDownloadPageSetting = "download_page_url";
// Test setting: the key that signs the suites' installers. Read only by a build without a
// publisher key of its own, so a released program trusts nothing but its built-in key.
inline constexpr const char* kTestPublicKeySetting = "update_test_public_key";
// Test setting: the supervisor's clock runs this many times faster (1 to 1000), so the
// end-to-end test sees a check and an idle update within seconds.
inline constexpr const char* kTestTimeScaleSetting = "update_test_time_scale";

struct UpdaterConfig {
  std::optional<std::string> feed_url;           // UPDATE_FEED_URL; none: no check at all
  std::optional<std::string> download_page_url;  // DOWNLOAD_PAGE_URL
  std::string publisher_key;                     // Ed25519, 64 hex digits
  net::NetPolicy net;
};

// The supervisor's time scale from its test setting; 1 without it.
int supervisor_time_scale();

// The settings as they are now, with the publisher key of the build.
UpdaterConfig config_from_settings();

// For the test suites, which sign their installers with a key made at test time; the program
// itself never calls this.
void override_publisher_key(std::string hex);

}  // namespace lumora::updater
