/*
 * Tests generate_inflections, which returns form and tag pairs built from regular endings for
 * verbs, adjectives and nouns of gender m, f or n. For anything else it returns the word alone,
 * tagged grunnform.
 */
#include <gtest/gtest.h>

#include "spellcheck/inflections.h"

namespace lumora::spellcheck {
namespace {

struct InflectionCase {
  const char* word;
  const char* word_class;
  // Optional because only nouns use a gender.
  std::optional<std::string> gender;
  const char* language;
  std::vector<std::pair<std::string, std::string>> expected;  // form, tag
};

// For verbs, a final e is dropped from the past-tense stem unless the word is 2 bytes: kaste gives
// kastet, idee gives idet, and se keeps seet. Adjectives ending in e keep one form for all three
// positive tags and add -re and -st; other adjectives add -t, -e, -ere and -est. Nynorsk uses
// ein/eit with -ar/-ane for masculine nouns. Class, gender and language match exactly, so Verb, a
// combined class, m/f, a missing gender or an unknown class all fall back to grunnform.
TEST(GenerateInflections, FollowsTheRegularEndings) {
  const InflectionCase cases[] = {
      {"kaste", "verb", std::nullopt, "nob",
       {{"å kaste", "inf"}, {"kaster", "pres"}, {"kastet / kastte", "pret"}, {"har kastet", "perf"}}},
      {"gå", "verb", std::nullopt, "nob",
       {{"å gå", "inf"}, {"går", "pres"}, {"gået / gåte", "pret"}, {"har gået", "perf"}}},
      // Two bytes: the stem keeps its "e".
      {"se", "verb", std::nullopt, "nob",
       {{"å se", "inf"}, {"ser", "pres"}, {"seet / sete", "pret"}, {"har seet", "perf"}}},
      {"idee", "verb", std::nullopt, "nob",
       {{"å idee", "inf"}, {"ideer", "pres"}, {"idet / idte", "pret"}, {"har idet", "perf"}}},
      {"stor", "adjektiv", std::nullopt, "nob",
       {{"stor", "pos_m_f"}, {"stort", "pos_n"}, {"store", "pos_fl"}, {"storere", "komp"}, {"storest", "sup"}}},
      {"moderne", "adjektiv", std::nullopt, "nob",
       {{"moderne", "pos_m_f"},
        {"moderne", "pos_n"},
        {"moderne", "pos_fl"},
        {"modernere", "komp"},
        {"modernest", "sup"}}},
      {"fine", "adjektiv", std::nullopt, "nob",
       {{"fine", "pos_m_f"}, {"fine", "pos_n"}, {"fine", "pos_fl"}, {"finere", "komp"}, {"finest", "sup"}}},
      {"bil", "substantiv", "m", "nob",
       {{"en bil", "ent_ubest"}, {"bilen", "ent_best"}, {"biler", "fl_ubest"}, {"bilene", "fl_best"}}},
      {"bil", "substantiv", "m", "nno",
       {{"ein bil", "ent_ubest"}, {"bilen", "ent_best"}, {"bilar", "fl_ubest"}, {"bilane", "fl_best"}}},
      {"jente", "substantiv", "f", "nob",
       {{"en jente", "ent_ubest"}, {"jenten", "ent_best"}, {"jenter", "fl_ubest"}, {"jentene", "fl_best"}}},
      {"hus", "substantiv", "n", "nno",
       {{"eit hus", "ent_ubest"}, {"huset", "ent_best"}, {"hus", "fl_ubest"}, {"husene", "fl_best"}}},
      {"hus", "substantiv", "n", "nob",
       {{"et hus", "ent_ubest"}, {"huset", "ent_best"}, {"hus", "fl_ubest"}, {"husene", "fl_best"}}},
      // Only "nno" exactly is Nynorsk.
      {"bil", "substantiv", "m", "NNO",
       {{"en bil", "ent_ubest"}, {"bilen", "ent_best"}, {"biler", "fl_ubest"}, {"bilene", "fl_best"}}},
      {"bil", "substantiv", "m/f", "nob", {{"bil", "grunnform"}}},
      {"bil", "substantiv", "x", "nob", {{"bil", "grunnform"}}},
      {"bil", "substantiv", std::nullopt, "nob", {{"bil", "grunnform"}}},
      {"kaste", "Verb", std::nullopt, "nob", {{"kaste", "grunnform"}}},
      {"kaste", "verb / substantiv", std::nullopt, "nob", {{"kaste", "grunnform"}}},
      {"og", "konjunksjon", std::nullopt, "nob", {{"og", "grunnform"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.word_class + " " + c.language);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& item : generate_inflections(c.word, c.word_class, c.gender, c.language))
      got.emplace_back(item.form, item.tag);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace lumora::spellcheck
