/*
 * Checks update signatures. A four-line statement binds the version, the feed URL and the file's
 * SHA-256 in lowercase hex, and it is verified as Ed25519 through OpenSSL against a publisher key
 * of 64 hex digits. A signature file is accepted either as 64 raw bytes or as base64 of 64 bytes
 * with white space around it. verify_update_signature validates every input before it reads the
 * file.
 */
#include "updater/signature.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include <openssl/evp.h>

namespace lumora::updater {

namespace {

std::optional<std::array<unsigned char, 32>> decode_key_hex(std::string_view hex) {
  // Exactly 64 hex digits, in either case, become 32 key bytes.
  if (hex.size() != 64) return std::nullopt;
  std::array<unsigned char, 32> key{};
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < 32; ++i) {
    const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example, the digits "a7" give 10 * 16 + 7 = 167.
    key[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return key;
}

// A statement line must not be able to carry a second line.
bool one_line(std::string_view text) {
  // An empty field is also refused, so each statement line holds one non-empty value.
  return !text.empty() && text.find_first_of("\r\n") == std::string_view::npos;
}

bool verify_ed25519(std::string_view message, std::string_view signature, std::string_view public_key_hex) {
  const auto key_bytes = decode_key_hex(public_key_hex);
  // Ed25519 signatures are always 64 bytes.
  if (!key_bytes || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key_bytes->data(), key_bytes->size()), EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 takes no separate digest, so no digest is given at init and the whole statement goes
  // to one-shot DigestVerify.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace

std::string built_in_publisher_key() { return LUMORA_UPDATE_PUBLIC_KEY; }

std::optional<std::string> decode_signature(std::string_view content) {
  // Exactly 64 characters are taken as raw signature bytes before any trimming.
  if (content.size() == 64) return std::string(content);
  // base64, with white space around it.
  while (!content.empty() && std::string_view(" \t\r\n").find(content.back()) != std::string_view::npos) {
    content.remove_suffix(1);
  }
  while (!content.empty() && std::string_view(" \t\r\n").find(content.front()) != std::string_view::npos) {
    content.remove_prefix(1);
  }
  // Sixty-four bytes encode to 22 base64 groups, which is 88 characters; since 64 = 21 * 3 + 1,
  // the last group ends in "==".
  if (content.size() != 88 || content.substr(86) != "==") return std::nullopt;
  unsigned char out[66];
  const int n = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(content.data()),
                                static_cast<int>(content.size()));
  if (n != 66) return std::nullopt;  // the block decoder counts the padding as bytes
  // Only the first 64 decoded bytes are kept, which drops the two bytes counted for the padding.
  return std::string(reinterpret_cast<const char*>(out), 64);
}

std::optional<std::string> file_sha256_hex(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Only regular files are hashed; a directory or a device fails.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ctx &&
            EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
  // The 64 KiB buffer is thread_local, so it stays off the stack and each thread has its own.
  static thread_local std::array<char, 1 << 16> buf;
  while (ok) {
    const ssize_t got = ::read(fd, buf.data(), buf.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(got)) == 1;
  }
  ::close(fd);
  unsigned char digest[32];
  unsigned int len = 0;
  // The digest must be exactly 32 bytes, or no hash is returned.
  if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1 || len != sizeof digest) return std::nullopt;
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : digest) {
    // The high nibble comes first: byte 0x3c gives "3c".
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string update_statement(std::string_view version, std::string_view feed_url, std::string_view sha256_hex) {
  // Every line, including the last, ends in a newline, so the signed bytes are fixed by the three
  // values alone.
  std::string s = "lumora-update-v1\nversion=";
  s.append(version);
  s += "\nfeed=";
  s.append(feed_url);
  s += "\nsha256=";
  s.append(sha256_hex);
  s += '\n';
  return s;
}

bool verify_update_signature(const std::filesystem::path& file, std::string_view signature, std::string_view version,
                             std::string_view feed_url, std::string_view public_key_hex) {
  if (!one_line(version) || !one_line(feed_url)) return false;
  // The key and the signature size are checked before hashing, so malformed input fails without
  // reading the file.
  if (!decode_key_hex(public_key_hex) || signature.size() != 64) return false;
  const auto hash = file_sha256_hex(file);
  if (!hash) return false;
  return verify_ed25519(update_statement(version, feed_url, *hash), signature, public_key_hex);
}

}  // namespace lumora::updater
