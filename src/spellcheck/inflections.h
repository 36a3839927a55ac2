#pragma once
// Inflection tables made by the regular Norwegian endings, for headwords whose forms the
// lexicon does not list. Irregular words get regular forms: the rules never look anything up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace lumora::spellcheck {

// `word` exactly as stored; `language` "nno" means Nynorsk, anything else Bokmål.
std::vector<InflectionItem> generate_inflections(std::string_view word, std::string_view word_class,
                                                 const std::optional<std::string>& gender,
                                                 std::string_view language);

}  // namespace lumora::spellcheck
