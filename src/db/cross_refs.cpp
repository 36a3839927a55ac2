/*
 * Collects up to four cross-references for an entry. They come in a fixed order: rows of the
 * built-in parallel-form table, the same headword in the other standard, a Nynorsk a-infinitive
 * for verbs, then synonyms only the other standard writes. CrossRefList drops repeats
 * case-insensitively and stops listing once full. Every lexicon query runs through first_word,
 * where any failure just yields no candidate.
 */
#include "db/cross_refs.h"

#include <optional>
#include <set>

#include "db/lexicon.h"
#include "core/unicode.h"
#include "spellcheck/text.h"

namespace lumora::db {

// Bokmål to Nynorsk pairs. A word may head several rows ("forurense"), or appear on both sides
// ("springe"), and each matching row is listed.
const std::array<ParallelForm, 19> PARALLEL_FORMS = {{
    {"løpe", "springe"},
    {"springe", "springa"},
    {"forurense", "forureine"},
    {"forurense", "ureine"},
    {"håndtere", "handtere"},
    {"håndtere", "handtera"},
    {"gjøre", "gjere"},
    {"spørre", "spørje"},
    {"være", "vere"},
    {"ikke", "ikkje"},
    {"noen", "nokon"},
    {"mye", "mykje"},
    {"hvordan", "korleis"},
    {"hvorfor", "kvifor"},
    {"forskjell", "skilnad"},
    {"kjærlighet", "kjærleik"},
    {"virkelighet", "røyndom"},
    {"mulighet", "mogelegheit"},
    {"sammenheng", "samanheng"},
}};

namespace {

constexpr std::size_t kMaxCrossRefs = 4;
constexpr std::size_t kSynonymsLookedUp = 4;

// The stored word of the first row, or none on any failure.
std::optional<std::string> first_word(const Lexicon& lexicon, const char* sql, std::string_view p1,
                                      std::optional<std::string_view> p2) {
  // Prepared anew for every query.
  auto stmt = prepare(lexicon, sql);
  if (!stmt) return std::nullopt;
  Statement& s = stmt.value();
  // p2 is given only for statements that use a second parameter.
  if (!s.bind_text(1, p1) || (p2 && !s.bind_text(2, *p2))) return std::nullopt;
  if (s.step() != Statement::Step::Row) return std::nullopt;
  return s.text(0);
}

class CrossRefList {
 public:
  bool full() const { return items_.size() >= kMaxCrossRefs; }
  // Expects an already lower-cased word.
  bool seen(const std::string& lowered) const { return seen_.count(lowered) != 0; }
  // Marks the word as seen; lists it only the first time.
  void add(std::string word, std::string_view language, std::optional<std::string> note) {
    // The word is marked seen even when the list is full, so it still blocks later repeats.
    if (!seen_.insert(unicode::to_lower(word)).second) return;
    if (!full()) items_.push_back(CrossRef{std::move(word), std::string(language), std::move(note)});
  }
  std::vector<CrossRef> take() { return std::move(items_); }

 private:
  std::set<std::string> seen_;
  std::vector<CrossRef> items_;
};

}  // namespace

std::vector<CrossRef> find_cross_refs(const Lexicon& lexicon, std::string_view word, std::string_view word_class,
                                      std::string_view language, const std::vector<std::string>& synonyms) {
  // Any language other than "nno", including a foreign one, takes "nno" as the other standard. The
  // parallel table below, though, is only read for "nob" and "nno".
  const std::string other = language == "nno" ? "nob" : "nno";
  const std::string w = spellcheck::trim_lower(word);
  CrossRefList list;

  if (language == "nob" || language == "nno") {
    const bool from_bokmal = language == "nob";
    for (const ParallelForm& row : PARALLEL_FORMS) {
      const std::string_view own = from_bokmal ? row.bokmal : row.nynorsk;
      const std::string_view parallel = from_bokmal ? row.nynorsk : row.bokmal;
      // Bokmål "gjøre" lists "gjere" as "Nynorsk parallellform". Nynorsk "springe" lists "løpe".
      if (own == w)
        list.add(std::string(parallel), other, from_bokmal ? "Nynorsk parallellform" : "Bokmål parallellform");
    }
  }

  if (list.full()) return list.take();
  if (auto same = first_word(lexicon,
                             "SELECT word FROM lemmata WHERE lower(word) = ?1 AND language = ?2 "
                             "ORDER BY frequency_rank ASC LIMIT 1",
                             w, other))
    list.add(std::move(*same), other, other == "nno" ? "Nynorsk oppslagsord" : "Bokmål oppslagsord");

  if (list.full()) return list.take();
  // Only a verb has an a-infinitive, and only a Nynorsk verb or its a-infinitive row is one
  // ("jenta" is a form of the noun, not another spelling of it).
  if (word_class == "verb" && w.size() >= 4 && w.back() == 'e') {
    const std::string a_form = w.substr(0, w.size() - 1) + "a";
    if (auto found = first_word(lexicon,
                                "SELECT l.word FROM lemmata l JOIN definitions d ON d.lemma_id = l.id WHERE lower(l.word) = ?1 "
                                "AND l.language = 'nno' AND (l.word_class = 'verb' OR (l.word_class = 'oppslagsord' AND "
                                "d.definition LIKE 'a-infinitiv %')) LIMIT 1",
                                a_form, std::nullopt))
      list.add(std::move(*found), "nno", "Kan òg skrivast (a-infinitiv)");
  }

  // A synonym is listed only where it is the other standard's own word: one that the entry's
  // standard writes too is a synonym, not a parallel ("casanova" for "elsker").
  const std::string own = other == "nno" ? "nob" : "nno";
  // own is only ever "nob" or "nno", so it is placed straight into the SQL text.
  const std::string other_only_sql = "SELECT word FROM lemmata WHERE lower(word) = ?1 AND language = ?2 AND NOT EXISTS "
                                     "(SELECT 1 FROM lemmata o WHERE lower(o.word) = ?1 AND o.language = '" + own + "') LIMIT 1";
  // Only the first four synonyms are tried, whether or not they produce a reference.
  for (std::size_t i = 0; i < synonyms.size() && i < kSynonymsLookedUp && !list.full(); ++i) {
    const std::string s = spellcheck::trim_lower(synonyms[i]);
    // A synonym already listed is not looked up again.
    if (s.empty() || list.seen(s)) continue;
    if (auto found = first_word(lexicon, other_only_sql.c_str(), s, other))
      list.add(std::move(*found), other, std::nullopt);
  }
  return list.take();
}

}  // namespace lumora::db
