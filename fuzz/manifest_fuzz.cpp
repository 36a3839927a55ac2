// The update feed parser on any bytes: a parsed manifest has a version, and the installer
// link can be chosen from it for both kinds of installation.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "updater/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto manifest = lumora::updater::parse_manifest(input);
  if (!manifest) return 0;
  if (manifest->version.empty()) std::abort();
  (void)lumora::updater::choose_installer_link(*manifest, true);
  (void)lumora::updater::choose_installer_link(*manifest, false);
  return 0;
}
