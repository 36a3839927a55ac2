/*
 * Builds JSON text into one string, one call per token. Every key or value call first runs
 * comma(), which checks a stack holding one flag per open object or array to decide whether a
 * separator is due. begin_object and begin_array push a flag and the matching end call pops it, so
 * calls must nest in order. key() sets after_key_ so that the value after it gets no comma.
 * Strings are escaped by append_escaped, and numbers are written with std::to_chars.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace lumora {

static void append_escaped(std::string& out, std::string_view s);

// A value right after a key gets no comma. Otherwise the innermost container's flag says whether
// something was already written in it, and at top level (empty stack) nothing is added. Example:
// begin_array, u64(1), u64(2) gives "[1,2": the first value only turns the flag true, and the
// second finds it true and writes the comma.
void JsonWriter::comma() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_member_.empty()) {
    if (has_member_.back()) out_.push_back(',');
    has_member_.back() = true;
  }
}

void JsonWriter::begin_object() {
  comma();
  out_.push_back('{');
  has_member_.push_back(false);
}

void JsonWriter::end_object() {
  out_.push_back('}');
  has_member_.pop_back();
}

void JsonWriter::begin_array() {
  comma();
  out_.push_back('[');
  has_member_.push_back(false);
}

void JsonWriter::end_array() {
  out_.push_back(']');
  has_member_.pop_back();
}

void JsonWriter::key(std::string_view k) {
  comma();
  append_escaped(out_, k);
  out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::null() {
  comma();
  out_.append("null");
}

void JsonWriter::boolean(bool b) {
  comma();
  out_.append(b ? "true" : "false");
}

static void append_escaped(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\t': out.append("\\t"); break;
      case '\n': out.append("\\n"); break;
      case '\f': out.append("\\f"); break;
      case '\r': out.append("\\r"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void JsonWriter::string(std::string_view s) {
  comma();
  append_escaped(out_, s);
}

template <class T>
static void append_number(std::string& out, T v) {
  char buf[64];
  // For floating-point values this gives the shortest form that reads back to the same value; 64
  // chars hold any 64-bit integer or double.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void JsonWriter::u64(std::uint64_t v) {
  comma();
  append_number(out_, v);
}

void JsonWriter::i64(std::int64_t v) {
  comma();
  append_number(out_, v);
}

void JsonWriter::f32(float v) {
  comma();
  // JSON has no NaN or infinity, so these are written as null.
  if (!std::isfinite(v)) {
    out_.append("null");
    return;
  }
  append_number(out_, v);
}

void JsonWriter::f64(double v) {
  comma();
  if (!std::isfinite(v)) {
    out_.append("null");
    return;
  }
  append_number(out_, v);
}

void JsonWriter::string_list(const std::vector<std::string>& items) {
  begin_array();
  for (const auto& s : items) string(s);
  end_array();
}

// Quotes and escapes a single string without a writer or any comma handling.
std::string json_quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  append_escaped(out, s);
  return out;
}

}  // namespace lumora
