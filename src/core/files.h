#pragma once
// File helpers for the places where a missing or unreadable file is an answer, not an error:
// none of them throws.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumora {

// False also when the path cannot be examined.
bool file_exists(const std::filesystem::path& p);
// Removes a file if it is there; a file already gone, or one that cannot go, is left as it is.
void remove_quietly(const std::filesystem::path& p);
// The whole file as bytes; nullopt when it cannot be opened or a read fails.
std::optional<std::string> read_file(const std::filesystem::path& p);

// Little-endian integers appended to a byte string, as binary headers (WAV) store them.
void put_u16(std::string& bytes, std::uint16_t v);
void put_u32(std::string& bytes, std::uint32_t v);

}  // namespace lumora
