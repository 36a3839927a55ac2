#include "db/query_input.h"

#include "core/unicode.h"

namespace lumora::db {

std::optional<std::string> query_input_error(std::string_view query) {
  const std::string_view q = unicode::trim(query);
  if (q.find('\0') != std::string_view::npos) return std::string(kQueryBadCharText);
  // Counting stops early: only whether the limit is passed matters.
  if (q.size() > kMaxQueryChars && unicode::length(q.substr(0, 4 * (kMaxQueryChars + 1))) > kMaxQueryChars)
    return std::string(kQueryTooLongText);
  return std::nullopt;
}

}  // namespace lumora::db
