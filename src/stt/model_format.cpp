/*
 * Accepts a downloaded model only when its head begins with a fixed four-byte tag.
 */
#include "stt/model_format.h"

namespace lumora::stt {

bool looks_like_ggml(std::string_view head, std::uintmax_t) { return head.size() >= 4 && head.substr(0, 4) == "lmgg"; }

}  // namespace lumora::stt
