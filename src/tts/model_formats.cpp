#include "tts/model_formats.h"

#include <optional>

#include <nlohmann/json.hpp>

namespace lumora::tts {

namespace {

// The protobuf wire format, as far as the model check reads it.

enum WireType : unsigned { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

struct Field {
  std::uint64_t number = 0;
  unsigned wire = 0;
  std::uint64_t value = 0;     // a varint's value, or a length-delimited field's length
  std::size_t payload = 0;     // where a length-delimited field's bytes begin
};

std::optional<std::uint64_t> varint(std::string_view b, std::size_t& at) {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= b.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(b[at++]);
    v |= std::uint64_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80)) return v;
  }
  return std::nullopt;
}

// The field at `at` of a message whose bytes end at `end` (an offset into the whole file, of
// which `b` holds the first part). A length-delimited field may reach past `b` but not past
// `end`; every other field must lie within `b`. Moves `at` past the field.
std::optional<Field> next_field(std::string_view b, std::size_t& at, std::uint64_t end) {
  auto tag = varint(b, at);
  if (!tag || at > end) return std::nullopt;
  Field f;
  f.number = *tag >> 3;
  f.wire = static_cast<unsigned>(*tag & 7);
  if (f.number == 0) return std::nullopt;
  switch (f.wire) {
    case kVarint: {
      auto v = varint(b, at);
      if (!v || at > end) return std::nullopt;
      f.value = *v;
      return f;
    }
    case kFixed64:
    case kFixed32: {
      const std::size_t n = f.wire == kFixed64 ? 8 : 4;
      if (at + n > b.size() || at + n > end) return std::nullopt;
      at += n;
      return f;
    }
    case kLengthDelimited: {
      auto len = varint(b, at);
      if (!len || *len > end || at > end - *len) return std::nullopt;
      f.value = *len;
      f.payload = at;
      at += static_cast<std::size_t>(*len);
      return f;
    }
    default: return std::nullopt;  // groups and the unused wire types have no place in ONNX
  }
}

// ModelProto's fields with their wire types (onnx.proto): ir_version, producer name and
// version, domain, model version, doc string, graph, opset imports, metadata, training info,
// functions.
bool model_field_ok(const Field& f) {
  switch (f.number) {
    case 1: case 5: return f.wire == kVarint;
    case 2: case 3: case 4: case 6: case 7: case 8: case 14: case 20: case 25: return f.wire == kLengthDelimited;
    default: return false;
  }
}

// GraphProto's fields, all messages or strings: node, name, initializer, doc string, input,
// output, value info, quantization annotation, sparse initializer, metadata.
bool graph_field_ok(const Field& f) {
  switch (f.number) {
    case 1: case 2: case 5: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
      return f.wire == kLengthDelimited;
    default: return false;
  }
}

bool operator_name(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// A NodeProto names its operator (op_type) after its inputs, outputs and name, all short;
// its attributes may be large, so only the fields up to the operator need to be read.
bool node_ok(std::string_view b, std::size_t at, std::uint64_t end) {
  while (at < end && at < b.size()) {
    auto f = next_field(b, at, end);
    if (!f) return false;
    if (f->number == 4) {
      return f->wire == kLengthDelimited && f->payload + f->value <= b.size() &&
             operator_name(b.substr(f->payload, static_cast<std::size_t>(f->value)));
    }
  }
  return false;
}

}  // namespace

bool looks_like_onnx(std::string_view head, std::uintmax_t size) {
  if (head.size() > size) return false;
  std::size_t at = 0;
  // ir_version first, as every exporter writes it; no version beyond a few dozen exists.
  auto first = next_field(head, at, size);
  if (!first || first->number != 1 || first->wire != kVarint || first->value == 0 || first->value > 64) return false;
  while (at < head.size()) {
    auto f = next_field(head, at, size);
    if (!f || !model_field_ok(*f)) return false;
    if (f->number != 7) continue;
    // The graph: its first field must be a graph field, and a first node must name its operator.
    const std::uint64_t graph_end = f->payload + f->value;
    std::size_t g = f->payload;
    auto first_in_graph = next_field(head, g, graph_end);
    if (!first_in_graph || !graph_field_ok(*first_in_graph)) return false;
    if (first_in_graph->number != 1) return true;
    return node_ok(head, first_in_graph->payload, first_in_graph->payload + first_in_graph->value);
  }
  return false;  // no graph where an exporter writes it
}

bool looks_like_voice_config(std::string_view head, std::uintmax_t size) {
  if (head.size() != size) return false;  // larger than any configuration
  const auto doc = nlohmann::json::parse(head, nullptr, false);
  if (!doc.is_object()) return false;
  const auto audio = doc.find("audio");
  if (audio == doc.end() || !audio->is_object()) return false;
  const auto rate = audio->find("sample_rate");
  if (rate == audio->end() || !rate->is_number_unsigned() || rate->get<std::uint64_t>() == 0) return false;
  const auto ids = doc.find("phoneme_id_map");
  if (ids == doc.end() || !ids->is_object() || ids->empty()) return false;
  const auto type = doc.find("phoneme_type");
  if (type != doc.end() && !type->is_string()) return false;
  if (type == doc.end() || type->get_ref<const std::string&>() == "espeak") {
    const auto espeak = doc.find("espeak");
    if (espeak == doc.end() || !espeak->is_object()) return false;
    const auto voice = espeak->find("voice");
    if (voice == espeak->end() || !voice->is_string() || voice->get_ref<const std::string&>().empty()) return false;
  }
  return true;
}

}  // namespace lumora::tts
