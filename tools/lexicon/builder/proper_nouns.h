#pragma once
// Which proper nouns the lexicon keeps. The generators list tens of thousands of names that
// are only the capitalised or upper-case spelling of an ordinary word ("Huset", "Er", "MEG")
// or letter codes ("XFU"); looked up or predicted, they hide the word the pupil meant.

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "model.h"

namespace lumora::lexicon {

bool is_name_class(const std::string& word_class);

// Written in capitals only, two letters or more ("NRK", "MEG").
bool is_all_caps(const std::string& word);

// The lower-case spellings of the ordinary (not name) headwords of `lang` and of their forms;
// imperatives are left out, since they coincide with stems and names ("ask", "liv"); with
// `table_forms_only`, also the forms without a table row (genitives, passives, object forms).
std::unordered_set<std::string> common_spellings(const std::vector<Headword>& words, const std::string& lang,
                                                 bool table_forms_only = false);

// False for the proper nouns that go:
// - an all-caps name that neither word list has in capitals (real acronyms such as "NRK",
//   "FN", "USA" are listed; "MEG", "SANT", "XFU" are not);
// - a name whose lower-case or folded spelling is a form of an ordinary word of either
//   standard ("Huset", "Dagen", "Er", "Tiden", "Støre"), unless it is a first name or a place,
//   the names people look up, and its spelling is no `frequent` form (Bokmål forms for a
//   Bokmål name, both standards' for a Nynorsk one) that the lookup would not find as an
//   ordinary headword first: "Liv" and "Per" stay ("liv" finds the noun first), "Polen" stays
//   beside the rarer "polen" of "pol", Bokmål "Roma" beside Nynorsk "roma", "Roy" beside
//   the rare "røy" it folds to; "Jorden" goes.
std::vector<bool> keep_proper_nouns(const std::vector<Headword>& words, const std::set<std::string>& listed,
                                    const std::unordered_set<std::string>& frequent);

}  // namespace lumora::lexicon
