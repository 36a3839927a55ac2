#pragma once
// Compact JSON written straight into one buffer, in the exact form the page relies on:
// only '"', '\\' and control characters escaped, integers in plain decimal, 32-bit floats
// in their shortest round-trip form, non-finite floats as null.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class JsonWriter {
 public:
  JsonWriter() { out_.reserve(128); }

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view k);

  void null();
  void boolean(bool b);
  void string(std::string_view s);
  void u64(std::uint64_t v);
  void i64(std::int64_t v);
  void f32(float v);
  void f64(double v);

  void opt_string(const std::optional<std::string>& s) { s ? string(*s) : null(); }
  void opt_u64(const std::optional<std::uint64_t>& v) { v ? u64(*v) : null(); }
  void string_list(const std::vector<std::string>& items);

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void comma();
  std::string out_;
  // One flag per open container: true once it holds a member.
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

// The string alone, as a JSON string literal.
std::string json_quote(std::string_view s);

}  // namespace lumora
