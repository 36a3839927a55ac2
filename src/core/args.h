#pragma once
// Reading command arguments by key from the call's JSON object, with the host's exact
// English error texts. An argument that cannot be read stops the command before anything
// else happens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.h"

namespace lumora {

class Args {
 public:
  // `payload` is the call's parsed arguments; anything but an object makes every key absent.
  // `bytes_payload` marks a call whose arguments came as raw bytes instead of JSON.
  Args(std::string_view command, const nlohmann::json& payload, bool bytes_payload = false)
      : command_(command), payload_(payload), bytes_(bytes_payload) {}

  Result<std::string> text(std::string_view key) const;
  Result<std::optional<std::string>> opt_text(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  Result<std::optional<bool>> opt_bool(std::string_view key) const;
  Result<std::optional<float>> opt_f32(std::string_view key) const;
  Result<std::optional<double>> opt_f64(std::string_view key) const;
  Result<std::uint64_t> count(std::string_view key) const;
  Result<std::optional<std::uint64_t>> opt_count(std::string_view key) const;
  Result<std::optional<std::vector<std::string>>> opt_text_list(std::string_view key) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  Err missing(std::string_view key) const;
  Err frame(std::string_view key, std::string detail) const;

  std::string command_;
  const nlohmann::json& payload_;
  bool bytes_;
};

// How the JSON reader describes a value it did not expect ("integer `5`", "null", ...).
std::string describe_json_value(const nlohmann::json& v);

}  // namespace lumora
