#include "updater/config.h"

#include <charconv>
#include <mutex>

#include "core/settings.h"
#include "core/unicode.h"
#include "updater/signature.h"

namespace lumora::updater {

namespace {

std::mutex g_key_mutex;
std::string* g_key_override = nullptr;  // never freed

std::optional<std::string> text_setting(const char* key) {
  auto v = settings::get(key);
  if (!v) return std::nullopt;
  std::string t(unicode::trim(*v));
  if (t.empty()) return std::nullopt;
  return t;
}

}  // namespace

UpdaterConfig config_from_settings() {
  UpdaterConfig c;
  c.feed_url = text_setting(kFeedUrlSetting);
  c.download_page_url = text_setting(kDownloadPageSetting);
  {
    std::lock_guard<std::mutex> l(g_key_mutex);
    c.publisher_key = g_key_override ? *g_key_override : built_in_publisher_key();
  }
  if (c.publisher_key.empty() && built_in_publisher_key().empty()) {
    c.publisher_key = text_setting(kTestPublicKeySetting).value_or("");
  }
  c.net.allow_loopback = text_setting(kTestLoopbackSetting) == std::optional<std::string>("1");
  c.net.ca_file = text_setting(kTestCaFileSetting);
  if (auto slow = text_setting(kTestLowSpeedSetting)) {
    int seconds = 0;
    const auto [end, ec] = std::from_chars(slow->data(), slow->data() + slow->size(), seconds);
    if (ec == std::errc() && end == slow->data() + slow->size() && seconds > 0)
      c.net.low_speed_time = std::chrono::seconds(seconds);
  }
  return c;
}

int supervisor_time_scale() {
  const auto text = text_setting(kTestTimeScaleSetting);
  int scale = 1;
  if (!text) return scale;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), scale);
  if (ec != std::errc() || end != text->data() + text->size() || scale < 1 || scale > 1000) return 1;
  return scale;
}

void override_publisher_key(std::string hex) {
  std::lock_guard<std::mutex> l(g_key_mutex);
  if (!g_key_override) g_key_override = new std::string();
  *g_key_override = std::move(hex);
}

}  // namespace lumora::updater
