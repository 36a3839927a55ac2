#pragma once
// The publisher's Ed25519 signature over an installer file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::updater {

// The key the build was made with (64 hex digits; empty when the build has none).
std::string built_in_publisher_key();

// A signature file holds the 64 signature bytes, raw or in base64.
std::optional<std::string> decode_signature(std::string_view file_content);

// True only for a valid signature of the whole file under this key. No key, a malformed key
// or signature, or an unreadable file: false.
bool verify_file_signature(const std::filesystem::path& file, std::string_view signature,
                           std::string_view public_key_hex);

}  // namespace lumora::updater
