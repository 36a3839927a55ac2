#pragma once
// Readings that are not headwords of their class (letters, names, imperatives read as nouns,
// foreign words) and spellings filed under the wrong headword ("tvers" as a genitive of «tv»).
// A pupil who looks one up or sees it predicted is misled, so they leave the lexicon.

#include <set>
#include <string>
#include <vector>

#include "model.h"

namespace lumora::lexicon {

struct DropLists {
  std::set<std::string> readings;  // language \t word \t class
  std::set<std::string> links;     // language \t form (lower case) \t headword \t class
};

// Reads the files `readings*.tsv` (word, word_class, why) and `links*.tsv` (form, headword,
// word_class, why) of `dir`; rows are Bokmål unless a `language` column says otherwise. A
// missing folder gives empty lists.
DropLists read_drop_lists(const std::string& dir);

// False for the readings that go: those the lists name, and nouns without gender that only
// spell the imperative of a written verb ("hils", "senk", "går"), the fixed-phrase stems that
// the word list files as nouns. A written reading (`written`: language \t word \t class)
// always stays.
std::vector<bool> keep_readings(const std::vector<Headword>& words, const DropLists& lists,
                                const std::set<std::string>& written);

// Takes the listed spellings out of their wrong headword's forms; returns how many went.
std::size_t drop_links(std::vector<Headword>& words, const DropLists& lists);

}  // namespace lumora::lexicon
