/*
 * Wraps filesystem and stream calls so that failures come back as false or nullopt instead of
 * exceptions, through the error_code overloads and the stream state.
 */
#include "core/files.h"

#include <fstream>
#include <iterator>

namespace lumora {

namespace fs = std::filesystem;

bool file_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

std::optional<std::string> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file sets eof, so only bad() marks a read that failed.
  if (in.bad()) return std::nullopt;
  return data;
}

bool write_file(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Closing flushes the buffer, so this check after close also catches a failed final write.
  return static_cast<bool>(out);
}

}  // namespace lumora
