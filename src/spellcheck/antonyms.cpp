/*
 * Finds opposites in two stages: each table row whose headword equals the trim_lower form adds its
 * non-empty antonyms, then the candidates from antonym_rule_candidates are kept only where the
 * caller's is_headword accepts them. Repeats are dropped as words arrive and the cut to six comes
 * last, so table opposites always come first and are the last to be cut.
 */
#include "spellcheck/antonyms.h"

#include <algorithm>

#include "spellcheck/text.h"

namespace lumora::spellcheck {

// Rows need not mirror each other: "bygge" lists "rive", but "rive" has no row, so asking for
// "rive" gets no table answer.
const std::array<AntonymRow, 79> BUILTIN_ANTONYMS = {{
    {"god", {"dårlig", "ond", "svak"}},
    {"dårlig", {"god", "bra", "utmerket"}},
    {"stor", {"liten", "små"}},
    {"liten", {"stor", "diger", "enorm"}},
    {"ny", {"gammel", "eldre"}},
    {"gammel", {"ny", "ung", "moderne"}},
    {"ung", {"gammel", "eldre"}},
    {"høy", {"lav", "kort"}},
    {"lav", {"høy"}},
    {"lang", {"kort"}},
    {"kort", {"lang"}},
    {"lett", {"vanskelig", "tung", "krevende"}},
    {"vanskelig", {"lett", "enkel"}},
    {"enkel", {"vanskelig", "komplisert", "sammensatt"}},
    {"tung", {"lett"}},
    {"lys", {"mørk"}},
    {"mørk", {"lys"}},
    {"varm", {"kald", "kjølig"}},
    {"kald", {"varm", "het"}},
    {"rik", {"fattig"}},
    {"fattig", {"rik", "velstående"}},
    {"aktiv", {"passiv", "inaktiv"}},
    {"passiv", {"aktiv", "handlekraftig"}},
    {"positiv", {"negativ"}},
    {"negativ", {"positiv"}},
    {"konkret", {"abstrakt"}},
    {"abstrakt", {"konkret", "håndgripelig"}},
    {"subjektiv", {"objektiv", "nøytral"}},
    {"objektiv", {"subjektiv", "partisk"}},
    {"inkluderende", {"ekskluderende"}},
    {"inkludere", {"ekskludere", "utelukke"}},
    {"ekskludere", {"inkludere", "innlemme"}},
    {"åpne", {"lukke", "stenge"}},
    {"lukke", {"åpne"}},
    {"starte", {"slutte", "avslutte", "stoppe"}},
    {"slutte", {"starte", "begynne"}},
    {"begynne", {"slutte", "avslutte"}},
    {"kjøpe", {"selge"}},
    {"selge", {"kjøpe"}},
    {"vinne", {"tape"}},
    {"tape", {"vinne", "seire"}},
    {"elske", {"hate", "avsky"}},
    {"hate", {"elske"}},
    {"bygge", {"rive", "ødelegge"}},
    {"huske", {"glemme"}},
    {"glemme", {"huske", "erindre"}},
    {"spørre", {"svare"}},
    {"svare", {"spørre"}},
    {"akseptere", {"avvise", "forkaste"}},
    {"øke", {"redusere", "minske", "avta"}},
    {"redusere", {"øke", "utvide"}},
    {"fred", {"krig", "konflikt", "strid"}},
    {"krig", {"fred", "forsoning"}},
    {"frihet", {"tvang", "ufrihet", "undertrykkelse"}},
    {"demokrati", {"diktatur", "enevelde", "autokrati"}},
    {"diktatur", {"demokrati", "folkestyre"}},
    {"flertall", {"mindretall", "minoritet"}},
    {"mindretall", {"flertall", "majoritet"}},
    {"majoritet", {"minoritet", "mindretall"}},
    {"minoritet", {"majoritet", "flertall"}},
    {"medgang", {"motgang"}},
    {"motgang", {"medgang", "suksess"}},
    {"fordel", {"ulempe", "bakdel"}},
    {"ulempe", {"fordel", "fortrinn"}},
    {"glede", {"sorg", "tristhet"}},
    {"sorg", {"glede", "lykke"}},
    {"lykke", {"ulykke", "sorg"}},
    {"sannhet", {"løgn", "usannhet"}},
    {"løgn", {"sannhet"}},
    {"styrke", {"svakhet"}},
    {"svakhet", {"styrke"}},
    {"liv", {"død"}},
    {"død", {"liv"}},
    {"venn", {"fiende", "motstander"}},
    {"fiende", {"venn", "alliert"}},
    {"kjærlighet", {"hat"}},
    {"tillit", {"mistillit", "tvil"}},
    {"respekt", {"forakt", "disrespekt"}},
    {"kunnskap", {"uvitenhet"}},
}};

namespace {

constexpr std::size_t kMaxAntonyms = 6;

// Linear scan; at most seven words can reach the list before the cut (three from the table, four
// from the rules).
bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// Lengths are bytes, so "små" (å takes two bytes in UTF-8) passes the size check while "lav" does
// not. The class test is by substring, so a class such as "adverb" also qualifies.
std::vector<std::string> antonym_rule_candidates(std::string_view w, std::string_view word_class) {
  std::vector<std::string> out;
  if (w.size() <= 3) return out;
  const bool qualifies = word_class.find("adjektiv") != std::string_view::npos ||
                         word_class.find("substantiv") != std::string_view::npos ||
                         word_class.find("verb") != std::string_view::npos;
  if (!qualifies) return out;

  // Exactly one u-candidate is always made: a leading "u" is removed ("ulykke" gives "lykke") or
  // one is added ("lykke" gives "ulykke").
  if (w.starts_with("u"))
    out.emplace_back(w.substr(1));
  else
    out.push_back("u" + std::string(w));

  // A leading "in" is removed only when more than three bytes remain ("inaktiv" gives "aktiv");
  // words starting with "u" get no in- form, all others get one ("aktiv" gives "inaktiv").
  if (w.starts_with("in")) {
    if (w.size() - 2 > 3) out.emplace_back(w.substr(2));
  } else if (!w.starts_with("u")) {
    out.push_back("in" + std::string(w));
  }

  // Each call below follows an ends_with check for the same ending, so the cut never reaches past
  // the start.
  auto without = [&](std::string_view ending) { return std::string(w.substr(0, w.size() - ending.size())); };
  // Only the first matching suffix branch runs: "håpfull" gives "håpløs" and "håplaus", "håpløs"
  // gives "håpfull" and "håprik".
  if (w.ends_with("full")) {
    out.push_back(without("full") + "løs");
    out.push_back(without("full") + "laus");
  } else if (w.ends_with("løs") || w.ends_with("laus")) {
    const std::string s = without(w.ends_with("løs") ? "løs" : "laus");
    out.push_back(s + "full");
    out.push_back(s + "rik");
  } else if (w.ends_with("rik")) {
    out.push_back(without("rik") + "fattig");
    out.push_back(without("rik") + "løs");
  } else if (w.ends_with("fattig")) {
    out.push_back(without("fattig") + "rik");
  }
  return out;
}

std::vector<std::string> find_antonyms(std::string_view word, std::string_view word_class,
                                       const IsHeadword& is_headword) {
  const std::string w = trim_lower(word);
  std::vector<std::string> out;
  for (const AntonymRow& row : BUILTIN_ANTONYMS) {
    if (row.headword != w) continue;
    for (std::string_view a : row.antonyms)
      if (!a.empty() && !contains(out, a)) out.emplace_back(a);
  }
  // Example: "lykke" as a noun has "ulykke" and "sorg" from the table; the rule candidate "ulykke"
  // is skipped as present, and "inlykke" is kept only if the lexicon knows it. An empty
  // is_headword keeps no candidate.
  for (const std::string& candidate : antonym_rule_candidates(w, word_class)) {
    if (candidate == w || contains(out, candidate)) continue;
    if (is_headword && is_headword(candidate)) out.push_back(candidate);
  }
  if (out.size() > kMaxAntonyms) out.resize(kMaxAntonyms);
  return out;
}

}  // namespace lumora::spellcheck
