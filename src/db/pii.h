#pragma once
// Preview of a text with e-mail addresses, national identity numbers and phone numbers
// replaced by fixed markers. Works token by token on white-space separated words.

#include <string_view>

#include "core/records.h"

namespace lumora::db {

PiiScrubResult scrub_pii(std::string_view text);

}  // namespace lumora::db
