// The personal-data scrubber on any bytes, and the JSON record the page receives.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json_writer.h"
#include "core/records.h"
#include "db/pii.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto result = lumora::db::scrub_pii(input);
  lumora::JsonWriter w;
  lumora::write_json(w, result);
  return 0;
}
