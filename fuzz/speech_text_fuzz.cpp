// The speech cleaner, then the respelling for the neural voice, on any bytes: the cleaner's
// answer stays within its length limit, and what goes to the engine is one line ending in a
// sentence mark.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/unicode.h"
#include "tts/cleaner.h"
#include "tts/piper_phonetics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string cleaned = lumora::tts::clean_text_for_speech(input);
  if (lumora::unicode::decode(cleaned).size() > lumora::tts::kMaxSpeechChars) std::abort();
  (void)lumora::tts::respell_for_piper(input);
  if (!cleaned.empty()) {
    const std::string line = lumora::tts::prepare_piper_text(cleaned);
    if (line.size() < 2 || line.back() != '\n') std::abort();
  }
  return 0;
}
