#pragma once
// Words in the other written standard (Bokmål "nob" / Nynorsk "nno") that a reader may meet
// for the same meaning, each with a short note on why it is listed.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace lumora::db {

class Lexicon;

struct ParallelForm {
  std::string_view bokmal;
  std::string_view nynorsk;
};

extern const std::array<ParallelForm, 19> PARALLEL_FORMS;

// At most 4: parallel forms, the same headword in the other standard, the Nynorsk
// a-infinitive of a verb, synonyms that only the other standard writes. Lexicon failures only
// drop candidates.
std::vector<CrossRef> find_cross_refs(const Lexicon& lexicon, std::string_view word, std::string_view word_class,
                                      std::string_view language, const std::vector<std::string>& synonyms);

}  // namespace lumora::db
