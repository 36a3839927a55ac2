/*
 * Looks up one named setting, first in its environment variable and then in the settings file. The
 * file is read and parsed again on every call.
 */
#include "core/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "core/unicode.h"

namespace lumora::settings {

std::filesystem::path settings_file() { return paths::config_home() / "lumora" / "settings.json"; }

// Prefixes LUMORA_ and uppercases only ASCII a to z, so exam_guard_pin becomes
// LUMORA_EXAM_GUARD_PIN.
static std::string env_name(std::string_view key) {
  std::string n = "LUMORA_";
  for (char c : key) n.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return n;
}

std::optional<std::string> get(std::string_view key) {
  // An empty variable counts as unset, so the file is consulted.
  if (const char* v = std::getenv(env_name(key).c_str()); v && *v) return std::string(v);
  std::ifstream in(settings_file());
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, bad JSON yields a discarded value that fails is_object, so a broken file
  // reads as having no keys.
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find(std::string(key));
  // A key holding a number, bool or other non-string counts as absent.
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string get_or(std::string_view key, std::string_view fallback) {
  auto v = get(key);
  return v ? *v : std::string(fallback);
}

std::optional<std::string> get_trimmed(std::string_view key) {
  auto v = get(key);
  if (!v) return std::nullopt;
  std::string t(unicode::trim(*v));
  if (t.empty()) return std::nullopt;
  return t;
}

}  // namespace lumora::settings
