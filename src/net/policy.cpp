/*
 * Reads the test settings into a NetPolicy; each value keeps its default when its setting is
 * absent or invalid.
 */
#include <charconv>

#include "core/settings.h"
#include "net/fetcher.h"

namespace lumora::net {

NetPolicy net_policy_from_settings() {
  NetPolicy p;
  // Only exactly "1" after trimming turns loopback on.
  p.allow_loopback = settings::get_trimmed(kTestLoopbackSetting) == std::optional<std::string>("1");
  p.ca_file = settings::get_trimmed(kTestCaFileSetting);
  if (auto slow = settings::get_trimmed(kTestLowSpeedSetting)) {
    int seconds = 0;
    const auto [end, ec] = std::from_chars(slow->data(), slow->data() + slow->size(), seconds);
    // The whole string must parse as a positive integer; "20s" or "0" leave the 30-second default.
    if (ec == std::errc() && end == slow->data() + slow->size() && seconds > 0)
      p.low_speed_time = std::chrono::seconds(seconds);
  }
  return p;
}

}  // namespace lumora::net
