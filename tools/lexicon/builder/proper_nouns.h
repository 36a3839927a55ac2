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
// imperatives are left out, since they coincide with stems and names ("ask", "liv").
std::unordered_set<std::string> common_spellings(const std::vector<Headword>& words, const std::string& lang);

// False for the proper nouns that go:
// - an all-caps name that neither word list has in capitals (real acronyms such as "NRK",
//   "FN", "USA" are listed; "MEG", "SANT", "XFU" are not);
// - a name whose lower-case or folded spelling is a form of an ordinary word of either
//   standard ("Huset", "Dagen", "Er", "Tiden", "Støre"), unless it is a first name or a place
//   spelt like an ordinary headword of its standard itself ("Liv", "Per", "Moss": an exact
//   lookup of the lower-case word still finds the ordinary headword first) or spelt like a
//   form of the other standard only ("Roma"): those are names people look up.
std::vector<bool> keep_proper_nouns(const std::vector<Headword>& words, const std::set<std::string>& listed);

}  // namespace lumora::lexicon
