#pragma once
// The format check of a downloaded dictation model, run on the part file before it takes its
// place.

#include <cstdint>
#include <string_view>

namespace lumora::stt {

bool looks_like_ggml(std::string_view head, std::uintmax_t size);  // the GGML magic 0x67676d6c, little-endian

}  // namespace lumora::stt
