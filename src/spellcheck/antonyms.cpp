#include "spellcheck/antonyms.h"

namespace lumora::spellcheck {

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

void add(std::vector<std::string>& list, std::string s) {
  for (const auto& x : list)
    if (x == s) return;
  list.push_back(std::move(s));
}

}  // namespace

std::vector<std::string> table_antonyms(std::string_view w) {
  std::vector<std::string> out;
  for (const auto& row : BUILTIN_ANTONYMS)
    if (row.headword == w)
      for (auto a : row.antonyms) add(out, std::string(a));
  return out;
}

std::vector<std::string> antonym_candidates(std::string_view w, std::string_view word_class) {
  std::vector<std::string> out;
  if (w.size() <= 3) return out;
  const auto has = [&](std::string_view part) { return word_class.find(part) != std::string_view::npos; };
  if (!has("adjektiv") && !has("substantiv") && !has("verb")) return out;

  const std::string word(w);
  // Negating prefixes.
  if (w.starts_with("u")) {
    out.push_back(word.substr(1));
  } else {
    out.push_back("u" + word);
  }
  if (w.starts_with("in")) {
    if (w.size() - 2 > 3) out.push_back(word.substr(2));
  } else if (!w.starts_with("u")) {
    out.push_back("in" + word);
  }
  // Suffix pairs, the first that matches.
  const auto stem = [&](std::string_view ending) { return word.substr(0, word.size() - ending.size()); };
  if (w.ends_with("full")) {
    out.push_back(stem("full") + "løs");
    out.push_back(stem("full") + "laus");
  } else if (w.ends_with("løs") || w.ends_with("laus")) {
    const std::string s = w.ends_with("løs") ? stem("løs") : stem("laus");
    out.push_back(s + "full");
    out.push_back(s + "rik");
  } else if (w.ends_with("rik")) {
    out.push_back(stem("rik") + "fattig");
    out.push_back(stem("rik") + "løs");
  } else if (w.ends_with("fattig")) {
    out.push_back(stem("fattig") + "rik");
  }
  return out;
}

}  // namespace lumora::spellcheck
