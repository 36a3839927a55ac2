#include <gtest/gtest.h>

#include "db/cross_refs.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"

namespace lumora::db {
namespace {

using testing::FixtureLexicon;

const FixtureLexicon& lexicon() {
  static const FixtureLexicon fx(std::vector<testing::Lemma>{
      {.word = "løpe", .language = "nno", .word_class = "verb"},
      {.word = "springa", .language = "nno", .word_class = "verb"},
      {.word = "hus", .language = "nno"},
      {.word = "Kasta", .language = "nno", .word_class = "verb"},
      {.word = "sa", .language = "nno", .word_class = "verb"},
      {.word = "bolig", .language = "nno"},
      {.word = "heim", .language = "nno"},
      {.word = "bygg", .language = "nno"},
      {.word = "hytte", .language = "nno"},
      {.word = "Ørret", .language = "nno"},
      {.word = "kjøre", .language = "nob", .word_class = "verb"},
      // Written by both standards: a synonym, never a parallel.
      {.word = "casanova", .language = "nob"},
      {.word = "casanova", .language = "nno"},
      // A noun form that happens to look like an a-infinitive.
      {.word = "jenta", .language = "nno", .word_class = "oppslagsord", .definition = "bestemt form entall av «jente»"},
      {.word = "bada", .language = "nno", .word_class = "oppslagsord", .definition = "a-infinitiv av «bade»"},
  });
  return fx;
}

struct Ref {
  std::string word, language;
  std::optional<std::string> note;
  bool operator==(const Ref&) const = default;
  friend void PrintTo(const Ref& r, std::ostream* os) {
    *os << r.word << "/" << r.language << "/" << r.note.value_or("null");
  }
};

std::vector<Ref> refs(const std::string& word, const std::string& language,
                      const std::vector<std::string>& synonyms = {}, const std::string& word_class = "verb") {
  auto lex = open_lexicon(lexicon().path());
  EXPECT_TRUE(lex.ok());
  std::vector<Ref> out;
  if (!lex.ok()) return out;
  for (auto& r : find_cross_refs(lex.value(), word, word_class, language, synonyms)) out.push_back({r.word, r.language, r.note});
  return out;
}

TEST(FindCrossRefs, ListsSourcesInOrderWithoutRepeats) {
  const std::string nn_par = "Nynorsk parallellform";
  const std::string nb_par = "Bokmål parallellform";
  const std::string nn_head = "Nynorsk oppslagsord";
  const std::string a_inf = "Kan òg skrivast (a-infinitiv)";
  struct Case {
    const char* word;
    const char* language;
    std::vector<std::string> synonyms;
    std::vector<Ref> expected;
    std::string word_class = "verb";
  } cases[] = {
      {"løpe", "nob", {}, {{"springe", "nno", nn_par}, {"løpe", "nno", nn_head}}},
      // The a-infinitive step runs for Nynorsk entries too.
      {"springe", "nno", {}, {{"løpe", "nob", nb_par}, {"springa", "nno", a_inf}}},
      // The a-infinitive "springa" is the parallel form already.
      {"springe", "nob", {}, {{"springa", "nno", nn_par}}},
      {"forurense", "nob", {}, {{"forureine", "nno", nn_par}, {"ureine", "nno", nn_par}}},
      {" Håndtere ", "nob", {}, {{"handtere", "nno", nn_par}, {"handtera", "nno", nn_par}}},
      {"hus", "nob", {}, {{"hus", "nno", nn_head}}},
      {"kaste", "nob", {}, {{"Kasta", "nno", a_inf}}},
      {"bade", "nob", {}, {{"bada", "nno", a_inf}}},
      // Only verbs have an a-infinitive, and a noun form is none.
      {"kaste", "nob", {}, {}, "substantiv"},
      {"jente", "nob", {}, {}, "substantiv"},
      {"jente", "nob", {}, {}},
      {"se", "nob", {}, {}},  // too short for the a-infinitive
      // An empty or unknown language looks in Nynorsk and has no parallel forms.
      {"løpe", "", {}, {{"løpe", "nno", nn_head}}},
      {"løpe", "all", {}, {{"løpe", "nno", nn_head}}},
      // Only the first four synonyms count, empty ones included; found ones have no note.
      {"bustad", "nob", {"", " Bolig ", "heim", "hus", "bygg"}, {{"bolig", "nno", {}}, {"heim", "nno", {}}, {"hus", "nno", {}}}},
      {"hus", "nob", {"hus", "bolig", "heim", "bygg", "hytte"}, {{"hus", "nno", nn_head}, {"bolig", "nno", {}}, {"heim", "nno", {}}, {"bygg", "nno", {}}}},
      // SQLite's lower() leaves "Ø": the stored capital is not found from "ørret".
      {"x", "nob", {"ørret"}, {}},
      {"kjøre", "nno", {"kjøre"}, {{"kjøre", "nob", "Bokmål oppslagsord"}}},
      // A synonym the entry's own standard writes too is no cross reference.
      {"elsker", "nob", {"casanova", "bolig"}, {{"bolig", "nno", {}}}, "substantiv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + "/" + c.language);
    EXPECT_EQ(refs(c.word, c.language, c.synonyms, c.word_class), c.expected);
  }
}

TEST(FindCrossRefs, WithABrokenLexiconKeepsTheParallelForms) {
  FixtureLexicon fx("");
  auto lex = open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok());
  // A lexicon without rows: every query finds nothing.
  const auto got = find_cross_refs(lex.value(), "gjøre", "verb", "nob", {"lage"});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].word, "gjere");
  EXPECT_EQ(PARALLEL_FORMS.size(), 19u);
}

}  // namespace
}  // namespace lumora::db
