#pragma once
// The publisher's Ed25519 signature over an update: a short statement that names the version,
// the feed it is offered on and the SHA-256 of the installer file, so that a signed installer
// counts only as that version from that feed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::updater {

// The key the build was made with (64 hex digits; empty when the build has none).
std::string built_in_publisher_key();

// A signature file holds the 64 signature bytes, raw or in base64.
std::optional<std::string> decode_signature(std::string_view file_content);

// The SHA-256 of the whole file in lower-case hex; none when it is not a readable regular file.
std::optional<std::string> file_sha256_hex(const std::filesystem::path& file);

// What the publisher signs, byte for byte (the signing tool writes the same text):
//   lumora-update-v1\nversion=<version>\nfeed=<feed address>\nsha256=<hex>\n
std::string update_statement(std::string_view version, std::string_view feed_url, std::string_view sha256_hex);

// True only for a valid signature under this key of the statement for this file (as it is on
// disk now), version and feed. No key, a malformed key or signature, an unreadable file, or a
// version or feed text that cannot stand on one line: false.
bool verify_update_signature(const std::filesystem::path& file, std::string_view signature, std::string_view version,
                             std::string_view feed_url, std::string_view public_key_hex);

}  // namespace lumora::updater
