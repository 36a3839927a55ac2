/*
 * Runs the same `find_antonyms` expectations as the lexicon test, through a `const Lexicon&` taken
 * from the opened result, with queries already in lower case and trimmed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/antonyms.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"

namespace lumora::db {
namespace {

TEST(FindAntonyms, AddsRuleCandidatesTheLexiconKnows) {
  // Candidates count in either standard and any word class.
  const testing::FixtureLexicon fx(std::vector<testing::Lemma>{
      {.word = "uinteressant", .word_class = "adjektiv"},
      {.word = "ulykke"},
      {.word = "lykke"},
      {.word = "håpfull", .language = "nno", .word_class = "adjektiv"},
      {.word = "verdiløs", .word_class = "adverb"},
      {.word = "verdilaus", .language = "nno", .word_class = "adjektiv"},
      {.word = "uverdifull", .word_class = "adjektiv"},
      {.word = "Ufattig", .word_class = "adjektiv"},
  });
  auto lex = open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok());
  // Binding a const reference shows the lookup needs only read access to the opened lexicon.
  const Lexicon& db = lex.value();
  using V = std::vector<std::string>;
  EXPECT_EQ(find_antonyms(db, "interessant", "adjektiv"), V{"uinteressant"});
  EXPECT_EQ(find_antonyms(db, "lykke", "substantiv"), (V{"ulykke", "sorg"}));
  EXPECT_EQ(find_antonyms(db, "ulykke", "substantiv"), V{"lykke"});
  EXPECT_EQ(find_antonyms(db, "håpløs", "adjektiv"), V{"håpfull"});
  EXPECT_EQ(find_antonyms(db, "verdifull", "adjektiv"), (V{"uverdifull", "verdiløs", "verdilaus"}));
  EXPECT_EQ(find_antonyms(db, "fattig", "adjektiv"), (V{"rik", "velstående"}));  // "Ufattig" differs in case
  // Word class is compared exactly, so the capitalised class matches nothing.
  EXPECT_EQ(find_antonyms(db, "interessant", "Adjektiv"), V{});
}

}  // namespace
}  // namespace lumora::db
