#include "proper_nouns.h"

#include <map>

#include "lib/unicode.h"
#include "spellcheck/text.h"

namespace lumora::lexicon {

bool is_name_class(const std::string& word_class) {
  return word_class == "egennavn" || word_class == "forkortelse";
}

bool is_all_caps(const std::string& word) {
  return unicode::length(word) >= 2 && unicode::to_upper(word) == word && unicode::to_lower(word) != word;
}

std::unordered_set<std::string> common_spellings(const std::vector<Headword>& words, const std::string& lang) {
  std::unordered_set<std::string> out;
  for (const auto& h : words) {
    if (h.language != lang || is_name_class(h.word_class) || h.word_class == "oppslagsord") continue;
    out.insert(unicode::to_lower(h.word));
    for (const auto& f : h.forms)
      if (f.what != "imperativ") out.insert(unicode::to_lower(f.form));
  }
  return out;
}

std::vector<bool> keep_proper_nouns(const std::vector<Headword>& words, const std::set<std::string>& listed) {
  // Spellings compared lower-cased and folded too: "Støre" is looked up as "store", the form of
  // "stor", through the folded spelling.
  std::map<std::string, std::unordered_set<std::string>> forms, bases;
  std::unordered_set<std::string> any_form;
  for (const auto& lang : {std::string("nob"), std::string("nno")}) {
    auto& f = forms[lang];
    f = common_spellings(words, lang);
    std::vector<std::string> folded;
    for (const auto& s : f) folded.push_back(spellcheck::fold_norm(s));
    f.insert(folded.begin(), folded.end());
    any_form.insert(f.begin(), f.end());
  }
  for (const auto& h : words) {
    if (is_name_class(h.word_class) || h.word_class == "oppslagsord") continue;
    bases[h.language].insert(unicode::to_lower(h.word));
  }
  std::vector<bool> keep(words.size(), true);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Headword& h = words[i];
    if (!is_name_class(h.word_class)) continue;
    if (is_all_caps(h.word)) {
      keep[i] = listed.count(h.word) > 0;
      continue;
    }
    const std::string low = unicode::to_lower(h.word);
    const std::string folded = spellcheck::fold_norm(low);
    if (!any_form.count(low) && !any_form.count(folded)) continue;
    const bool looked_up_name = h.name_kind == "ant" || h.name_kind == "top";
    const auto& own = forms[h.language];
    // A place or first name stays when it is spelt like an ordinary headword itself ("Liv":
    // the exact lookup of "liv" finds the noun first), or when only the other standard has
    // the spelling as a form ("Roma" in Bokmål, "roma" of Nynorsk "rom").
    keep[i] = looked_up_name && (bases[h.language].count(low) > 0 || (!own.count(low) && !own.count(folded)));
  }
  return keep;
}

}  // namespace lumora::lexicon
