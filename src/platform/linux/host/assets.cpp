#include "platform/linux/host/assets.h"

#include <brotli/decode.h>

#include <cstring>

namespace lumora::host {

const EmbeddedAsset* find_asset(const EmbeddedAssets& table, std::string_view path) {
  for (std::size_t i = 0; i < table.count; ++i)
    if (path == table.entries[i].path) return &table.entries[i];
  return nullptr;
}

std::optional<std::string> unpack_asset(const EmbeddedAsset& asset) {
  std::string out(asset.raw_size, '\0');
  size_t size = out.size();
  const auto r = BrotliDecoderDecompress(asset.body_size, reinterpret_cast<const uint8_t*>(asset.body), &size,
                                         reinterpret_cast<uint8_t*>(out.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || size != asset.raw_size) return std::nullopt;
  return out;
}

std::string content_security_policy(const EmbeddedAsset& page) {
  // There is no IPC or asset origin on this host: commands go through a script message
  // handler, so the page's own origin is the only source besides inline data. Scripts come
  // from the page's files alone (the host's bridge is a user script, which no policy stops);
  // an inline script runs only when its hash is listed.
  std::string script_src = "script-src 'self'";
  if (page.script_hashes && *page.script_hashes) {
    script_src += ' ';
    script_src += page.script_hashes;
  }
  return "default-src 'self'; " + script_src +
         "; style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' data:; connect-src 'self'";
}

}  // namespace lumora::host
