/*
 * Builds a fixed list of forms, each paired with a tag, from suffix rules chosen by the exact word
 * class: verbs, adjectives, and nouns whose gender is exactly "m", "f" or "n"; anything else comes
 * back as the single form tagged "grunnform". Only nouns read the language, and only "nno"
 * switches to Nynorsk articles and endings.
 */
#include "spellcheck/inflections.h"

namespace lumora::spellcheck {
namespace {

// Trailing "e"s go only when the word is longer than two bytes ("se" stays "se").
std::string stem_of(std::string_view word) {
  if (word.size() <= 2 || word.back() != 'e') return std::string(word);
  while (!word.empty() && word.back() == 'e') word.remove_suffix(1);
  return std::string(word);
}

std::string cat(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

std::vector<InflectionItem> generate_inflections(std::string_view word, std::string_view word_class,
                                                 const std::optional<std::string>& gender,
                                                 std::string_view language) {
  const std::string stem = stem_of(word);
  const bool nynorsk = language == "nno";

  // For "kaste" the stem is "kast", giving "å kaste", "kaster", "kastet / kastte" and "har
  // kastet"; both past forms are always offered in one string.
  if (word_class == "verb") {
    return {{cat("å ", word), "inf"},
            {cat(word, "r"), "pres"},
            {stem + "et / " + stem + "te", "pret"},
            {"har " + stem + "et", "perf"}};
  }
  if (word_class == "adjektiv") {
    const bool ends_in_e = !word.empty() && word.back() == 'e';
    return {{std::string(word), "pos_m_f"},
            {ends_in_e ? std::string(word) : cat(word, "t"), "pos_n"},
            {stem + "e", "pos_fl"},
            {stem + "ere", "komp"},
            {stem + "est", "sup"}};
  }
  // A gender such as "m/f" is longer than one byte and falls through to the grunnform result.
  if (word_class == "substantiv" && gender && gender->size() == 1) {
    if (*gender == "m" || *gender == "f") {
      return {{cat(nynorsk ? "ein " : "en ", word), "ent_ubest"},
              {stem + "en", "ent_best"},
              {stem + (nynorsk ? "ar" : "er"), "fl_ubest"},
              {stem + (nynorsk ? "ane" : "ene"), "fl_best"}};
    }
    if (*gender == "n") {
      return {{cat(nynorsk ? "eit " : "et ", word), "ent_ubest"},
              {stem + "et", "ent_best"},
              {std::string(word), "fl_ubest"},
              {stem + "ene", "fl_best"}};
    }
  }
  return {{std::string(word), "grunnform"}};
}

}  // namespace lumora::spellcheck
