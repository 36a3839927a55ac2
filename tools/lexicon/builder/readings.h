#pragma once
// Which reading of a spelling pupils mean, where several headwords share it: the hand-made
// gold list and the written articles decide where they speak, a few rules elsewhere. Also the
// pronouns' own forms ("meg" is a form of "jeg"), which the generators give only in part.

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model.h"

namespace lumora::lexicon {

class MeantReadings {
 public:
  // `form` (lower case) means headword `word` of class `cls` in standard `lang`.
  void add_gold(const std::string& lang, const std::string& form, const std::string& word, const std::string& cls);
  void add_written(const std::string& lang, const std::string& word, const std::string& cls);
  bool written(const std::string& lang, const std::string& word, const std::string& cls) const;
  bool gold(const std::string& lang, const std::string& form, const std::string& word, const std::string& cls) const;
  bool has_gold(const std::string& lang, const std::string& form) const;
  // Every gold reading: (lang, form, word, class).
  std::vector<std::vector<std::string>> gold_readings() const;

  // The headwords among `candidates` (indices into `words`, all sharing `form`) that take the
  // form's count: the gold list's reading where it names one of them; else the written ones
  // where any is written; else, where the form is a verb's present tense and also the
  // base form of a noun ("elsker", "kjenner"), the verb; else all of them.
  std::vector<std::size_t> takers(const std::vector<Headword>& words, const std::string& lang, const std::string& form,
                                  const std::vector<std::size_t>& candidates) const;

 private:
  std::unordered_map<std::string, std::set<std::string>> gold_;  // lang \t form -> word \t class
  std::set<std::string> written_;                                // lang \t word \t class
};

// Reads a gold list (form, headword, word_class) into `out` for `lang`; false when the file
// cannot be read.
bool read_gold_list(const std::string& path, const std::string& lang, MeantReadings& out);

// Personal pronouns get their subject and object forms as table rows ("jeg" subj, "meg" obj),
// including the ones the generators lack ("ham" of "han", "henne" of "hun"); the reflexive
// "seg" keeps only itself. Returns how many forms were added.
std::size_t add_pronoun_forms(std::vector<Headword>& words);

// Written in capitals only, one letter or more ("VI", "I", "MEG").
bool written_in_capitals(const std::string& word);

// Which of two headwords that share a spelling must not be outranked by the other: a verb by
// an agent noun spelt like its present tense, a function word by a content word or an adverb,
// a written reading by one without an article. `written_*` tell whether each has an article.
bool must_outrank(const Headword& meant, bool written_meant, const Headword& other, bool written_other,
                  const std::string& spelling);

}  // namespace lumora::lexicon
