#pragma once
// Forms the analyser knows beyond what the generator writes: the second spellings a paradigm
// allows ("problemer" beside "problem", "pleide" beside "pleiet", "gutta" beside "guttene").

#include <functional>
#include <string>
#include <vector>

#include "analyses.h"
#include "model.h"

namespace lumora::lexicon {

using FindHeadword = std::function<Headword*(const std::string& lang, const std::string& word, const std::string& cls)>;

// Adds every analysed spelling of the form inventory to its headword, with the analyser's tag
// (or as a known spelling without a table row, as the generator's genitives and imperatives),
// unless the headword has it already. Only lower-case spellings count, and only readings of
// headwords the lexicon has; a noun form of the other gender group is left out. Returns how
// many forms were added.
std::size_t add_analysed_forms(const std::string& lang, const std::vector<GeneratedForm>& readings,
                               const FindHeadword& find);

}  // namespace lumora::lexicon
