/*
 * TestKey creates an Ed25519 key pair when constructed and frees it when destroyed. public_hex
 * gives its public half as hex, and sign_update gives the matching signature over an installer's
 * content, version and feed, which base64 can then encode. write_file and read_file move whole
 * files as raw bytes. recording_installer yields a shell script whose output file shows how an
 * installer was launched.
 */
#pragma once
// Shared pieces of the update suites: private folders, environment overrides and an Ed25519
// key made at test time to sign installers with.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <openssl/evp.h>

#include "fixtures/scoped_env.h"
#include "fixtures/temp_dir.h"

namespace lumora::test {

using lumora::testing::ScopedEnv;
using lumora::testing::TempDir;

// Creates any missing parent folders first and truncates, so an existing file is fully replaced by
// text.
inline void write_file(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Returns nullopt only when the file cannot be opened; an empty file gives an empty string.
inline std::optional<std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TestKey {
 public:
  // Each instance makes a fresh key, so a signature made by one TestKey does not match another
  // instance's public key.
  TestKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key_);
    EVP_PKEY_CTX_free(ctx);
  }
  ~TestKey() { EVP_PKEY_free(key_); }
  // Copying is deleted because the object owns key_ and its destructor frees it; a copy would free
  // the same key twice.
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;

  std::string public_hex() const {
    // Ed25519 public keys are 32 bytes, giving 64 lowercase hex digits, high nibble first: byte
    // 0xA7 becomes "a7".
    unsigned char raw[32];
    size_t len = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &len);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < len; ++i) {
      hex += digits[raw[i] >> 4];
      hex += digits[raw[i] & 15];
    }
    return hex;
  }

  // The 64 raw signature bytes over `data`.
  std::string sign(std::string_view data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 signs the message itself, so no digest is named and the one-shot EVP_DigestSign is
    // used rather than update calls.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(ctx);
    return std::string(reinterpret_cast<const char*>(sig), len);
  }

  // The publisher's signature of an installer with this content, offered as `version` on `feed`.
  std::string sign_update(std::string_view content, std::string_view version, std::string_view feed) const {
    // The signed text binds the version, the feed and the hex SHA-256 of the content, each on its
    // own line with a trailing newline; changing any one of them gives a different signature.
    unsigned char digest[32];
    unsigned int len = 0;
    EVP_Digest(content.data(), content.size(), digest, &len, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned char c : digest) {
      hex += "0123456789abcdef"[c >> 4];
      hex += "0123456789abcdef"[c & 15];
    }
    return sign("lumora-update-v1\nversion=" + std::string(version) + "\nfeed=" + std::string(feed) +
                "\nsha256=" + hex + "\n");
  }

  static std::string base64(std::string_view raw) {
    // EVP_EncodeBlock writes 4 characters per 3 input bytes plus a terminating NUL: 64 bytes need
    // 4 × 22 = 88 characters and 89 bytes of room, then the string is cut back to the returned 88.
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(static_cast<size_t>(n));
    return out;
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

// An installer that writes its arguments, one per line, into `record`.
inline std::string recording_installer(const std::filesystem::path& record) {
  // Writes to a .part file and then renames it, so a test waiting for record sees either nothing
  // or the complete argument list.
  return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + ".part'\nmv '" + record.string() + ".part' '" +
         record.string() + "'\n";
}

}  // namespace lumora::test
