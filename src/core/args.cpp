/*
 * Reads typed command arguments out of a call's JSON object and turns every wrong or absent value
 * into one error text that names the key and the command. Each reader looks its key up through
 * find, which treats a bytes payload or a non-object payload as having no keys at all. Required
 * readers then report the key as missing, while the opt_ readers treat absence and JSON null alike
 * as an empty optional. A type mismatch is worded by wrong and describe_json_value, and frame
 * wraps that detail with the key and command.
 */
#include "args.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumora {

namespace {

// Formats the number as the kind it is stored as, so 64-bit integers keep every digit and a double
// gets its shortest round-trip text; 64 bytes leave room for any of these.
std::string number_text(const nlohmann::json& v) {
  char buf[64];
  std::to_chars_result r{};
  if (v.is_number_unsigned()) {
    r = std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    r = std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v.get<double>());
  }
  return std::string(buf, r.ptr);
}

}  // namespace

// Numbers keep their text in backticks, strings show their JSON-quoted form, and arrays and
// objects are named only by kind; for example 5 gives "integer `5`" and "hi" gives: string "hi".
std::string describe_json_value(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer `" + number_text(v) + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + number_text(v) + "`";
    case nlohmann::json::value_t::string: return "string " + v.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "unknown value";
  }
}

// The pointer points into the payload that the Args refers to, so it is only valid while that
// payload lives; a bytes call never finds a key.
const nlohmann::json* Args::find(std::string_view key) const {
  if (bytes_ || !payload_.is_object()) return nullptr;
  auto it = payload_.find(std::string(key));
  return it == payload_.end() ? nullptr : &*it;
}

// Example: key "id", command "open" and detail "x" give "invalid args `id` for command `open`: x".
Err Args::frame(std::string_view key, std::string detail) const {
  std::string t = "invalid args `";
  t.append(key);
  t.append("` for command `");
  t.append(command_);
  t.append("`: ");
  t.append(detail);
  return Err{std::move(t)};
}

// A bytes call gets its own detail because find hides every key of such a call, so the text says
// why the key could not be found.
Err Args::missing(std::string_view key) const {
  if (bytes_) {
    return frame(key, "command " + command_ + " expected a value for key " + std::string(key) +
                          " but the IPC call used a bytes payload");
  }
  return frame(key, "command " + command_ + " missing required key " + std::string(key));
}

static std::string wrong(const nlohmann::json& v, std::string_view expected) {
  return "invalid type: " + describe_json_value(v) + ", expected " + std::string(expected);
}

// Required reader: an absent key fails as missing, and JSON null fails as a wrong type worded
// "invalid type: null, expected a string", unlike the opt_ readers.
Result<std::string> Args::text(std::string_view key) const {
  const auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_string()) return frame(key, wrong(*v, "a string"));
  return v->get<std::string>();
}

// An absent key and null both give an empty optional; any other non-string value fails.
Result<std::optional<std::string>> Args::opt_text(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<std::string>{};
  if (!v->is_string()) return frame(key, wrong(*v, "a string"));
  return std::optional<std::string>{v->get<std::string>()};
}

Result<bool> Args::boolean(std::string_view key) const {
  const auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_boolean()) return frame(key, wrong(*v, "a boolean"));
  return v->get<bool>();
}

Result<std::optional<bool>> Args::opt_bool(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<bool>{};
  if (!v->is_boolean()) return frame(key, wrong(*v, "a boolean"));
  return std::optional<bool>{v->get<bool>()};
}

Result<std::optional<float>> Args::opt_f32(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<float>{};
  if (!v->is_number()) return frame(key, wrong(*v, "f32"));
  // Nearest float. Outside the float range the cast itself is undefined, so the rounding
  // is done here: up to half an ulp above the largest float it stays the largest float.
  const double d = v->get<double>();
  constexpr double kRoundsToInfinity = 3.4028235677973366e38;  // largest float + half an ulp
  constexpr float kMax = std::numeric_limits<float>::max();
  // Example: 3.5e38 is finite, above kMax and at least kRoundsToInfinity, so it gives infinity
  // with the sign of d; a value just above kMax but below the threshold gives kMax. NaN and
  // infinities skip this branch and go to the cast.
  if (std::isfinite(d) && std::fabs(d) > kMax) {
    const float big = std::fabs(d) >= kRoundsToInfinity ? std::numeric_limits<float>::infinity() : kMax;
    return std::optional<float>{d > 0 ? big : -big};
  }
  return std::optional<float>{static_cast<float>(d)};
}

Result<std::optional<double>> Args::opt_f64(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<double>{};
  if (!v->is_number()) return frame(key, wrong(*v, "f64"));
  return std::optional<double>{v->get<double>()};
}

// Unsigned JSON numbers pass; a negative integer fails as an invalid value, while floats (even
// 3.0) and non-numbers fail as an invalid type.
static Result<std::uint64_t> read_count(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    // nlohmann keeps non-negative integers as unsigned, so this one is negative.
    return Err{"invalid value: " + describe_json_value(v) + ", expected u64"};
  }
  return Err{wrong(v, "u64")};
}

Result<std::uint64_t> Args::count(std::string_view key) const {
  const auto* v = find(key);
  if (!v) return missing(key);
  auto r = read_count(*v);
  // The reader's bare detail is wrapped here so the text gains the key and command.
  if (!r) return frame(key, r.error());
  return r;
}

Result<std::optional<std::uint64_t>> Args::opt_count(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<std::uint64_t>{};
  auto r = read_count(*v);
  if (!r) return frame(key, r.error());
  return std::optional<std::uint64_t>{r.value()};
}

// The first element that is not a string stops the read, and the error describes that element
// rather than the array.
Result<std::optional<std::vector<std::string>>> Args::opt_text_list(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null()) return std::optional<std::vector<std::string>>{};
  if (!v->is_array()) return frame(key, wrong(*v, "a sequence"));
  std::vector<std::string> out;
  out.reserve(v->size());
  for (const auto& item : *v) {
    if (!item.is_string()) return frame(key, wrong(item, "a string"));
    out.push_back(item.get<std::string>());
  }
  return std::optional<std::vector<std::string>>{std::move(out)};
}

}  // namespace lumora
