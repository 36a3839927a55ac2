#pragma once
// The update feed document and the choice of the installer link.

#include <optional>
#include <string>
#include <string_view>

namespace lumora::updater {

struct RemoteVersionManifest {
  std::string version;  // trimmed
  std::optional<std::string> release_date;
  std::optional<std::string> notes;
  std::optional<std::string> mac_update_url;
  std::optional<std::string> win_update_url;
  std::optional<std::string> mac_dmg_url;
  std::optional<std::string> win_installer_url;
  std::optional<std::string> win_msi_url;
  std::optional<std::string> win_portable_zip_url;
};

// Strict: one JSON object with white space around it and nothing else; a key given twice, a
// wrong type, a missing version or a version text that is not a plain version is invalid.
std::optional<RemoteVersionManifest> parse_manifest(std::string_view body);

// The first present link in the order for this kind of installation (an empty text counts).
std::optional<std::string> choose_installer_link(const RemoteVersionManifest& m, bool portable);

}  // namespace lumora::updater
