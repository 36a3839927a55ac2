#pragma once
// The lexicon as the builder assembles it before writing: headwords with their tagged forms,
// ranks and article texts, and the bilingual entries.

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::lexicon {

struct TaggedForm {
  std::string tag;   // inflection code, or "" for a known form outside the table (imperative ...)
  std::string form;  // bare form, without article or marker
  std::string what;  // for untagged forms: what the form is ("imperativ", "objektsform")
};

struct Headword {
  std::string word;
  std::string language;  // "nob" / "nno"
  std::string word_class;
  std::string gender;    // "m", "f", "n" or "" (NULL)
  std::string name_kind; // for proper nouns: the analyser's sub-class ("top", "ant", ...)
  std::vector<TaggedForm> forms;
  // For "oppslagsord" rows: the headwords and forms this spelling stands for (the definition);
  // for compounds taken from the word list: the headword of the last part.
  std::string see_also;
  std::string compound_head;  // compounds taken from the word list: the first part's headword
  bool split_unsure = false;  // the analyser splits the spelling in more than one way
  double score = 0;
  double own_score = 0;  // before a Nynorsk word borrows its Bokmål counterpart's count
  bool in_word_list = false;
  std::int64_t rank = 0;
  // Article.
  std::string definition;
  std::vector<std::string> examples;
  std::vector<std::string> synonyms;
  std::string dyslexia_note;
  bool written = false;
};

struct ConjugationRow {
  std::string label, form, transliteration;
};

struct BilingualRow {
  std::string source_word, source_lang, target_lang, translation, transliteration, word_class,
      example_source, example_target, usage_note;
  std::vector<ConjugationRow> conjugations;
};

}  // namespace lumora::lexicon
