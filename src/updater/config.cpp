/*
 * Reads the updater configuration fresh from the settings on every call. The publisher key is an
 * override if one was set, otherwise the build's key. The test key setting is read only when the
 * build has no key and no non-empty override exists. The test time scale is parsed strictly, and
 * anything out of range falls back to 1.
 */
#include "updater/config.h"

#include <charconv>
#include <mutex>

#include "core/settings.h"
#include "updater/signature.h"

namespace lumora::updater {

namespace {

std::mutex g_key_mutex;
// The override is allocated on the first override call and reused after that; all access to it is
// under g_key_mutex.
std::string* g_key_override = nullptr;  // never freed

}  // namespace

UpdaterConfig config_from_settings() {
  UpdaterConfig c;
  c.feed_url = settings::get_trimmed(kFeedUrlSetting);
  c.download_page_url = settings::get_trimmed(kDownloadPageSetting);
  {
    std::lock_guard<std::mutex> l(g_key_mutex);
    c.publisher_key = g_key_override ? *g_key_override : built_in_publisher_key();
  }
  // A non-empty built-in key means the test key setting is never consulted.
  if (c.publisher_key.empty() && built_in_publisher_key().empty()) {
    c.publisher_key = settings::get_trimmed(kTestPublicKeySetting).value_or("");
  }
  c.net = net::net_policy_from_settings();
  return c;
}

int supervisor_time_scale() {
  const auto text = settings::get_trimmed(kTestTimeScaleSetting);
  int scale = 1;
  if (!text) return scale;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), scale);
  // The whole text must be a decimal integer from 1 to 1000; "20x" or "0" gives 1.
  if (ec != std::errc() || end != text->data() + text->size() || scale < 1 || scale > 1000) return 1;
  return scale;
}

void override_publisher_key(std::string hex) {
  std::lock_guard<std::mutex> l(g_key_mutex);
  // Later calls overwrite the same string.
  if (!g_key_override) g_key_override = new std::string();
  *g_key_override = std::move(hex);
}

}  // namespace lumora::updater
