#pragma once
// Where updates come from and how they are trusted.

#include <optional>
#include <string>

#include "updater/fetcher.h"

namespace lumora::updater {

inline constexpr const char* kFeedUrlSetting = "update_feed_url";
inline constexpr const char* kDownloadPageSetting = "download_page_url";
// Test settings: loopback http and a private CA, for the suites' local update server.
inline constexpr const char* kTestLoopbackSetting = "update_test_loopback";
inline constexpr const char* kTestCaFileSetting = "update_test_ca_file";
// Test setting: the key that signs the suites' installers. Read only by a build without a
// publisher key of its own, so a released program trusts nothing but its built-in key.
inline constexpr const char* kTestPublicKeySetting = "update_test_public_key";
// Test setting: the supervisor's clock runs this many times faster (1 to 1000), so the
// end-to-end test sees a check and an idle update within seconds.
inline constexpr const char* kTestTimeScaleSetting = "update_test_time_scale";
// Test setting: seconds of a too slow transfer before it is given up (instead of 30).
inline constexpr const char* kTestLowSpeedSetting = "update_test_low_speed_seconds";

struct UpdaterConfig {
  std::optional<std::string> feed_url;           // UPDATE_FEED_URL; none: no check at all
  std::optional<std::string> download_page_url;  // DOWNLOAD_PAGE_URL
  std::string publisher_key;                     // Ed25519, 64 hex digits
  NetPolicy net;
};

// The supervisor's time scale from its test setting; 1 without it.
int supervisor_time_scale();

// The settings as they are now, with the publisher key of the build.
UpdaterConfig config_from_settings();

// For the test suites, which sign their installers with a key made at test time; the program
// itself never calls this.
void override_publisher_key(std::string hex);

}  // namespace lumora::updater
