/*
 * Appends analyser readings as extra forms of existing headwords, filtering each reading before
 * lookup and skipping spellings the headword already holds.
 */
#include "forms.h"

#include "core/unicode.h"

namespace lumora::lexicon {

std::size_t add_analysed_forms(const std::string& lang, const std::vector<GeneratedForm>& readings,
                               const FindHeadword& find) {
  std::size_t added = 0;
  for (const auto& g : readings) {
    if (g.word_class == "egennavn" || g.word_class == "forkortelse") continue;
    if (unicode::to_lower(g.form) != g.form) continue;
    if (g.tag == "grunnform" && g.form == g.lemma) continue;
    Headword* h = find(lang, g.lemma, g.word_class);
    if (!h) continue;
    // Genders compare only as neuter versus not, so an "m" reading on an "f" headword is kept.
    if (g.word_class == "substantiv" && !g.gender.empty() && !h->gender.empty() &&
        (h->gender == "n") != (g.gender == "n"))
      continue;
    bool known = false;
    // An untagged reading matches the same spelling under any tag.
    for (const auto& f : h->forms) known = known || (f.form == g.form && (f.tag == g.tag || g.tag.empty()));
    if (known) continue;
    h->forms.push_back({g.tag, g.form, g.what});
    ++added;
  }
  return added;
}

}  // namespace lumora::lexicon
