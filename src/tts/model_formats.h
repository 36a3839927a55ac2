#pragma once
// Format checks of downloaded voice files, run on the part file before it takes its place.

#include <cstdint>
#include <string_view>

namespace lumora::tts {

// An ONNX model: a protobuf ModelProto whose fields up to the graph are ONNX's own, whose
// graph fits in the file and starts with graph fields, the first node naming its operator.
bool looks_like_onnx(std::string_view head, std::uintmax_t size);
// A voice configuration: a JSON object with what the engine needs to speak with the model:
// the sample rate, the phoneme ids and, for espeak phonemes, the espeak voice.
bool looks_like_voice_config(std::string_view head, std::uintmax_t size);

}  // namespace lumora::tts
