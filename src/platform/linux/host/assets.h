#pragma once
// The page files compiled into the program (generated at build time from the page's build
// output): Brotli bodies, identical bodies stored once, served by exact path only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::host {

struct EmbeddedAsset {
  const char* path;          // "/index.html", "/assets/index-....js"
  const char* content_type;
  const char* body;          // Brotli stream
  std::size_t body_size;
  std::size_t raw_size;
  const char* script_hashes;  // HTML only: "'sha256-...'" of each inline script, space-separated
};

struct EmbeddedAssets {
  const EmbeddedAsset* entries;
  std::size_t count;
};

// The program's page (the built page, or a stand-in when the page was not built).
const EmbeddedAssets& embedded_page_assets();

const EmbeddedAsset* find_asset(const EmbeddedAssets& table, std::string_view path);
// The unpacked body; nullopt when the stored stream is damaged.
std::optional<std::string> unpack_asset(const EmbeddedAsset& asset);

// The content security policy with this host's own sources; an HTML page adds the hashes of
// its inline scripts to script-src.
std::string content_security_policy(const EmbeddedAsset& page);

}  // namespace lumora::host
