#pragma once
// Settings of the native side that are not interface settings: the update and download
// addresses and the exam guard PIN. An administrator sets them in
// $XDG_CONFIG_HOME/lumora/settings.json (a flat JSON object of strings) or overrides one
// with an environment variable LUMORA_<KEY>, e.g. LUMORA_EXAM_GUARD_PIN.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::settings {

inline constexpr const char* kExamGuardPin = "exam_guard_pin";
inline constexpr const char* kExamGuardPinDefault = "8603";

std::filesystem::path settings_file();
// The environment override first, then the file; absent when neither has the key.
std::optional<std::string> get(std::string_view key);
std::string get_or(std::string_view key, std::string_view fallback);
// The value without surrounding white space; absent also when nothing else is left.
std::optional<std::string> get_trimmed(std::string_view key);

inline std::string exam_guard_pin() { return get_or(kExamGuardPin, kExamGuardPinDefault); }

}  // namespace lumora::settings
