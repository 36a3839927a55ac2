/*
 * Parses the update feed strictly with nlohmann::json, using a parse callback that tracks the keys
 * of each open object so a repeated key rejects the document. The version must be a string and
 * pass the safe-version check after trimming. The optional fields must each be a string or null.
 * choose_installer_link then picks the first present Windows link in an order that depends on
 * whether the install is portable.
 */
#include "updater/manifest.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "updater/version.h"

namespace lumora::updater {

using nlohmann::json;

std::optional<RemoteVersionManifest> parse_manifest(std::string_view body) {
  // The JSON reader would skip a byte order mark; the feed allows white space only.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
  // There is one key set per open object, as a stack, so the same key in two nested objects is not
  // treated as a duplicate.
  std::vector<std::set<std::string>> keys_per_object;
  bool duplicate = false;
  json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        keys_per_object.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keys_per_object.empty()) keys_per_object.pop_back();
        break;
      case json::parse_event_t::key:
        // set::insert reports false when the key is already in the current object.
        if (!keys_per_object.empty() && !keys_per_object.back().insert(parsed.get<std::string>()).second) {
          duplicate = true;
        }
        break;
      default:
        break;
    }
    // Returning true keeps every value, so the callback only observes.
    return true;
  };
  // With exceptions off, malformed JSON yields a discarded value instead of throwing.
  json doc = json::parse(body.begin(), body.end(), track, /*allow_exceptions=*/false);
  if (doc.is_discarded() || duplicate || !doc.is_object()) return std::nullopt;

  RemoteVersionManifest m;
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_string()) return std::nullopt;
  // Trimming happens before the safety check, so " 1.2.3 " becomes "1.2.3".
  m.version = std::string(unicode::trim(version->get_ref<const std::string&>()));
  if (!is_safe_version_text(m.version)) return std::nullopt;

  const std::pair<const char*, std::optional<std::string>*> optional_texts[] = {
      {"releaseDate", &m.release_date},       {"notes", &m.notes},
      {"macUpdateUrl", &m.mac_update_url},    {"winUpdateUrl", &m.win_update_url},
      {"macDmgUrl", &m.mac_dmg_url},          {"winInstallerUrl", &m.win_installer_url},
      {"winMsiUrl", &m.win_msi_url},          {"winPortableZipUrl", &m.win_portable_zip_url},
  };
  for (const auto& [key, field] : optional_texts) {
    auto it = doc.find(key);
    // Null counts as absent; any other non-string type rejects the whole manifest.
    if (it == doc.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return m;
}

std::optional<std::string> choose_installer_link(const RemoteVersionManifest& m, bool portable) {
  // Portable installs prefer the zip, then the installer. Installed copies prefer the installer,
  // then the update link, then the MSI. The mac links are parsed but never chosen here.
  const std::optional<std::string>* order_portable[] = {&m.win_portable_zip_url, &m.win_installer_url};
  const std::optional<std::string>* order_installed[] = {&m.win_installer_url, &m.win_update_url, &m.win_msi_url};
  if (portable) {
    for (auto* link : order_portable) {
      if (*link) return **link;
    }
  } else {
    for (auto* link : order_installed) {
      if (*link) return **link;
    }
  }
  return std::nullopt;
}

}  // namespace lumora::updater
