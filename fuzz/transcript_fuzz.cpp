// The dictation transcript filter and the spoken punctuation on any recogniser output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stt/dictation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = lumora::stt::transcript_text(input);
  // The filter adds nothing of its own: the punctuation words only get shorter, and a broken
  // byte becomes one replacement character (three bytes).
  if (text.size() > input.size() * 3 + 16) __builtin_trap();
  (void)lumora::stt::apply_spoken_punctuation(" " + std::string(input) + " ");
  return 0;
}
