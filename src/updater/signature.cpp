#include "updater/signature.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

#include <openssl/evp.h>

namespace lumora::updater {

namespace {

std::optional<std::array<unsigned char, 32>> decode_key_hex(std::string_view hex) {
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
    key[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return key;
}

// The whole file, mapped read-only (an installer can be large).
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& p) {
    fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    size_ = static_cast<std::size_t>(st.st_size);
    if (size_ == 0) {
      ok_ = true;
      return;
    }
    void* m = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (m == MAP_FAILED) return;
    data_ = static_cast<const unsigned char*>(m);
    ok_ = true;
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }
  const unsigned char* data() const { return data_ ? data_ : reinterpret_cast<const unsigned char*>(""); }
  std::size_t size() const { return size_; }

 private:
  int fd_ = -1;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace

std::string built_in_publisher_key() { return LUMORA_UPDATE_PUBLIC_KEY; }

std::optional<std::string> decode_signature(std::string_view content) {
  if (content.size() == 64) return std::string(content);
  // base64, with white space around it.
  while (!content.empty() && std::string_view(" \t\r\n").find(content.back()) != std::string_view::npos) {
    content.remove_suffix(1);
  }
  while (!content.empty() && std::string_view(" \t\r\n").find(content.front()) != std::string_view::npos) {
    content.remove_prefix(1);
  }
  if (content.size() != 88 || content.substr(86) != "==") return std::nullopt;
  unsigned char out[66];
  const int n = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(content.data()),
                                static_cast<int>(content.size()));
  if (n != 66) return std::nullopt;  // the block decoder counts the padding as bytes
  return std::string(reinterpret_cast<const char*>(out), 64);
}

bool verify_file_signature(const std::filesystem::path& file, std::string_view signature,
                           std::string_view public_key_hex) {
  const auto key_bytes = decode_key_hex(public_key_hex);
  if (!key_bytes || signature.size() != 64) return false;
  MappedFile mapped(file);
  if (!mapped.ok()) return false;

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key_bytes->data(), key_bytes->size()), EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          mapped.data(), mapped.size()) == 1;
}

}  // namespace lumora::updater
