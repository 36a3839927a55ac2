/*
 * Writes JSON tokens straight into one buffer, and comma decides before each key or value whether
 * a separator is needed. has_member_ holds one flag per open container, and after_key_ lets the
 * value that follows a key skip the separator. Each begin call must be paired with an end call,
 * because the end call pops the flag of the innermost container. append_escaped is the one path
 * for strings and is shared by keys, values and json_quote.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

#include <unicode/utf8.h>

namespace lumora {

static void append_escaped(std::string& out, std::string_view s);

// Example: in an array the first value only sets the flag, and the second writes ','. The value
// after a key clears after_key_ and returns early, because key has already written any comma.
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
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c >= 0x80) {
      // Text from other programs (selections, file names) may hold broken UTF-8; the page
      // can only parse well-formed JSON, so a broken sequence becomes U+FFFD.
      const int32_t start = i;
      UChar32 cp;
      // U8_NEXT moves i past a valid sequence or past the broken bytes, and sets cp negative when
      // they form no valid code point; a valid sequence is copied byte for byte.
      U8_NEXT(p, i, n, cp);
      if (cp < 0) {
        out.append("\xEF\xBF\xBD");
      } else {
        out.append(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
      }
      continue;
    }
    ++i;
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
          out.push_back(static_cast<char>(c));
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

// to_chars on a float gives the shortest text that reads back as the same float, so 0.1f is
// written as 0.1 and not as its double expansion.
void JsonWriter::f32(float v) {
  comma();
  // NaN and infinities have no JSON form, so they are written as null.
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

std::string json_quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  append_escaped(out, s);
  return out;
}

}  // namespace lumora
