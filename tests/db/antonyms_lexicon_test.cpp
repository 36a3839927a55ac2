/*
 * Checks `find_antonyms` against a small fixture lexicon. The expected lists combine fixed pairs
 * known for a word with forms built from the query, such as adding or dropping a leading u or
 * swapping the -full, -løs and -laus endings. A built form appears only when the lexicon holds it,
 * in either language and any word class.
 */
#include <gtest/gtest.h>

#include "db/antonyms.h"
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
  using V = std::vector<std::string>;
  // The query is trimmed and matched regardless of case, while the word-class argument must match
  // exactly: "Adjektiv" gives nothing. Lexicon words are compared case-sensitively, so "Ufattig"
  // is not taken.
  EXPECT_EQ(find_antonyms(lex.value(), " God ", "adjektiv"), (V{"dårlig", "ond", "svak"}));
  EXPECT_EQ(find_antonyms(lex.value(), "interessant", "adjektiv"), V{"uinteressant"});
  EXPECT_EQ(find_antonyms(lex.value(), "lykke", "substantiv"), (V{"ulykke", "sorg"}));
  EXPECT_EQ(find_antonyms(lex.value(), "ulykke", "substantiv"), V{"lykke"});
  EXPECT_EQ(find_antonyms(lex.value(), "håpløs", "adjektiv"), V{"håpfull"});
  EXPECT_EQ(find_antonyms(lex.value(), "verdifull", "adjektiv"), (V{"uverdifull", "verdiløs", "verdilaus"}));
  EXPECT_EQ(find_antonyms(lex.value(), "fattig", "adjektiv"), (V{"rik", "velstående"}));  // "Ufattig" differs in case
  EXPECT_EQ(find_antonyms(lex.value(), "interessant", "Adjektiv"), V{});
}

// With no lemmas, no built form can be confirmed, so only the fixed pairs remain.
TEST(FindAntonyms, WithAnEmptyLexiconGivesTheTableOnly) {
  const testing::FixtureLexicon fx("");
  auto lex = open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok());
  EXPECT_EQ(find_antonyms(lex.value(), "lykke", "substantiv"), (std::vector<std::string>{"ulykke", "sorg"}));
}

}  // namespace
}  // namespace lumora::db
