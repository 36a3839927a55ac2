#include "db/antonyms.h"

#include <algorithm>

#include "spellcheck/antonyms.h"
#include "spellcheck/text.h"

namespace lumora::db {

std::vector<std::string> find_antonyms(const Lexicon& lexicon, std::string_view word, std::string_view word_class) {
  const std::string w = spellcheck::trim_lower(word);
  std::vector<std::string> out = spellcheck::table_antonyms(w);

  const auto candidates = spellcheck::antonym_candidates(w, word_class);
  if (!candidates.empty()) {
    auto st = prepare(lexicon, "SELECT 1 FROM lemmata WHERE word = ?1 LIMIT 1");
    if (st.ok()) {
      Statement& s = st.value();
      for (const auto& c : candidates) {
        if (c == w || std::find(out.begin(), out.end(), c) != out.end()) continue;
        s.reset();
        if (s.bind_text(1, c) && s.step() == Statement::Step::Row) out.push_back(c);
      }
    }
  }
  if (out.size() > kAntonymLimit) out.resize(kAntonymLimit);
  return out;
}

}  // namespace lumora::db
