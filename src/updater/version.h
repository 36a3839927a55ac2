#pragma once
// The program's own version and how version texts compare.

#include <array>
#include <cstdint>
#include <string_view>

namespace lumora::updater {

// One source for the whole program: the repository's VERSION file, passed in by the build.
inline constexpr const char* APP_VERSION = LUMORA_VERSION;

using VersionTriple = std::array<std::uint32_t, 3>;

// Lenient: pieces that do not read count as 0 (so "1.2.77-beta" is (1, 2, 0)).
VersionTriple parse_version(std::string_view text);
// a is newer than b.
bool is_newer(std::string_view a, std::string_view b);
// The only version texts that may become part of a file name: v*N(.N){0,3}.
bool is_safe_version_text(std::string_view text);

}  // namespace lumora::updater
