#include "proper_nouns.h"

#include <map>

#include "core/unicode.h"
#include "spellcheck/text.h"

namespace lumora::lexicon {

bool is_name_class(const std::string& word_class) {
  return word_class == "egennavn" || word_class == "forkortelse";
}

bool is_all_caps(const std::string& word) {
  return unicode::length(word) >= 2 && unicode::to_upper(word) == word && unicode::to_lower(word) != word;
}

std::unordered_set<std::string> common_spellings(const std::vector<Headword>& words, const std::string& lang,
                                                 bool table_forms_only) {
  std::unordered_set<std::string> out;
  for (const auto& h : words) {
    if (h.language != lang || is_name_class(h.word_class) || h.word_class == "oppslagsord") continue;
    out.insert(unicode::to_lower(h.word));
    for (const auto& f : h.forms)
      if (f.what != "imperativ" && (!table_forms_only || !f.tag.empty())) out.insert(unicode::to_lower(f.form));
  }
  return out;
}

std::vector<bool> keep_proper_nouns(const std::vector<Headword>& words, const std::set<std::string>& listed,
                                    const std::unordered_set<std::string>& frequent) {
  // Spellings compared lower-cased and folded too: "Støre" is looked up as "store", the form of
  // "stor", through the folded spelling.
  // `any_form`: every form; `forms`: the forms with a table row, which the lookup reaches
  // before an "oppslagsord" (a genitive such as "paris" of "pari" does not hide "Paris").
  // `frequent_forms`: the table forms that are `frequent` themselves, with their folded
  // spellings; the name's own count does not make a rare form frequent ("roy" is the name
  // Roy, not a frequent spelling of the bird «røy»).
  std::map<std::string, std::unordered_set<std::string>> frequent_forms;
  std::unordered_set<std::string> any_form, exact;
  const auto with_folded = [](std::unordered_set<std::string> f) {
    std::vector<std::string> folded;
    for (const auto& s : f) folded.push_back(spellcheck::fold_norm(s));
    f.insert(folded.begin(), folded.end());
    return f;
  };
  for (const auto& lang : {std::string("nob"), std::string("nno")}) {
    auto all = with_folded(common_spellings(words, lang, false));
    any_form.insert(all.begin(), all.end());
    std::unordered_set<std::string> used;
    for (const auto& f : common_spellings(words, lang, true))
      if (frequent.count(f)) used.insert(f);
    frequent_forms[lang] = with_folded(std::move(used));
  }
  // Ordinary headwords written in lower case: the lookup's first choice for that spelling.
  for (const auto& h : words)
    if (!is_name_class(h.word_class) && h.word_class != "oppslagsord" && unicode::to_lower(h.word) == h.word)
      exact.insert(h.word);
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
    if (h.name_kind != "ant" && h.name_kind != "top") {
      keep[i] = false;
      continue;
    }
    // A place or first name goes only where a pupil typing its spelling most likely means an
    // ordinary word's frequent form that the lookup would not find first: a Bokmål name is
    // weighed against Bokmål forms ("Roma" stays beside Nynorsk "roma" of "rom"), a Nynorsk
    // name against both, since a lookup in no standard prefers neither's forms to a name.
    const auto hides = [&](const std::string& q) {
      const bool form = frequent_forms["nob"].count(q) > 0 || (h.language == "nno" && frequent_forms["nno"].count(q) > 0);
      return form && !exact.count(q);
    };
    keep[i] = !hides(low) && !hides(folded);
  }
  return keep;
}

}  // namespace lumora::lexicon
