#pragma once
// File helpers for the places where a missing or unreadable file is an answer, not an error:
// none of them throws.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// False also when the path cannot be examined.
bool file_exists(const std::filesystem::path& p);
// Removes a file if it is there; a file already gone, or one that cannot go, is left as it is.
void remove_quietly(const std::filesystem::path& p);
// The whole file as bytes; nullopt when it cannot be opened or a read fails.
std::optional<std::string> read_file(const std::filesystem::path& p);
// Creates or empties the file and writes `bytes`; false when any of it fails.
bool write_file(const std::filesystem::path& p, std::string_view bytes);

}  // namespace lumora
