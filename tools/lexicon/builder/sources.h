#pragma once
// Readers for the open data the lexicon is built from. Each reader returns plain records in
// file order; none of them decides what goes into the lexicon.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumora::lexicon {

std::string latin1_to_utf8(const std::string& s);
std::vector<std::string> split(const std::string& s, char sep);
std::string trim_ascii(const std::string& s);

// `form count` lines, most frequent first.
struct FrequencyEntry {
  std::string form;
  std::uint64_t count = 0;
};
std::vector<FrequencyEntry> read_frequency_list(const std::string& path);

// One word a line, ISO-8859-1 (the Debian word lists).
std::set<std::string> read_word_list(const std::string& path);

// MyThes thesaurus: headword -> synonyms in file order (meanings merged, the headword and
// repeats dropped).
std::map<std::string, std::vector<std::string>> read_thesaurus(const std::string& dat_path);
// The same, one list of synonyms per meaning, in file order.
std::map<std::string, std::vector<std::vector<std::string>>> read_thesaurus_meanings(const std::string& dat_path);

// One English headword of the English-Norwegian dictionary with its Norwegian translations.
struct EnglishEntry {
  std::string english;
  std::string ipa;    // first pronunciation, without slashes; may be empty
  std::string pos;    // "n", "v", "adj", "adv", "pn", ... as the dictionary marks it
  std::vector<std::string> norwegian;  // translations in sense order, repeats dropped
};
// `dict` is the decompressed dictd data, `index` its index (word, base64 offset, base64 length).
std::vector<EnglishEntry> read_english_norwegian(const std::string& dict, const std::string& index);

// Nynorsk -> Bokmål word pairs of the dictd Nynorsk-Bokmål dictionary.
std::vector<std::pair<std::string, std::string>> read_nynorsk_bokmal(const std::string& dict,
                                                                     const std::string& index);

// Tab-separated text with a header line; '#' lines and empty lines are skipped. Each row is
// keyed by the header's column names; missing trailing cells read as empty.
using TsvRow = std::map<std::string, std::string>;
std::vector<TsvRow> read_tsv(const std::string& path);

// The items of a list written with `sep` between them, trimmed; empty items dropped.
std::vector<std::string> split_list(const std::string& s, const std::string& sep);

// The written articles of one folder (`written/` for Bokmål, `written/nn/` for Nynorsk): rows
// of word, word_class, gender, definition (senses split by " | ", numbered "1. …" lines on
// return), examples, synonyms, dyslexia_note, and for Nynorsk `bokmal`, the Bokmål
// headword(s) of the article. Files in name order (named words first, then the bands, then the
// rest); the first article of a word and class wins; rows without a definition are skipped.
// Each row gets `language`.
std::vector<TsvRow> read_written_articles(const std::string& folder, const std::string& language);

}  // namespace lumora::lexicon
