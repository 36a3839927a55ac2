#pragma once
// Weighted spelling distance: letters that look or sound alike, and swapped neighbours, are
// cheap mistakes.

#include <string_view>

namespace lumora::spellcheck {

// Optimal-string-alignment distance over code points; symmetric, 0 for equal texts.
float weighted_distance(std::string_view a, std::string_view b);

}  // namespace lumora::spellcheck
