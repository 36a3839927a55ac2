#pragma once
// The written bilingual lists as the builder reads them, and what it adds to them from the
// English dictionary.

#include <functional>
#include <string>
#include <vector>

#include "model.h"
#include "sources.h"

namespace lumora::lexicon {

// The page's foreign languages that have a written list, in the page's order.
extern const std::vector<std::string> kWrittenBilingualLanguages;

// bilingual/<lang>.tsv (one file per target language, each in the Norwegian word's frequency
// order, conjugations as a JSON array): interleaved row by row after the rows already read,
// so the most frequent words of every language get the low ids whose tables are searched.
// A pair already read (source word, language, translation) is not read twice.
void append_written_bilingual(std::vector<TsvRow>& rows, const std::string& folder);

// Written English rows without a pronunciation take the one the English dictionary gives the
// same English word, of the row's word class where the dictionary has the word in several.
// `class_of` names the Norwegian word class of a dictionary part of speech.
void fill_english_pronunciations(std::vector<BilingualRow>& rows, const std::vector<EnglishEntry>& english,
                                 const std::function<std::string(const std::string&)>& class_of);

}  // namespace lumora::lexicon
