#include <gtest/gtest.h>

#include <set>

#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"
#include "spellcheck/antonyms.h"

namespace lumora::spellcheck {
namespace {

TEST(BuiltinAntonyms, HoldsUniqueLowerCaseHeadwords) {
  std::set<std::string_view> seen;
  for (const auto& row : BUILTIN_ANTONYMS) {
    EXPECT_TRUE(seen.insert(row.headword).second) << row.headword;
    EXPECT_FALSE(row.antonyms[0].empty()) << row.headword;
  }
  EXPECT_EQ(BUILTIN_ANTONYMS.front().headword, "god");
  EXPECT_EQ(BUILTIN_ANTONYMS.back().headword, "kunnskap");
}

struct CandidateCase {
  const char* word;
  const char* word_class;
  std::vector<std::string> expected;
};

TEST(AntonymRuleCandidates, FollowThePrefixAndSuffixRules) {
  const CandidateCase cases[] = {
      {"god", "adjektiv", {}},  // 3 bytes: table only
      {"lykke", "substantiv", {"ulykke", "inlykke"}},
      {"ulykke", "substantiv", {"lykke"}},
      {"interessant", "adjektiv", {"uinteressant", "teressant"}},
      {"innse", "verb", {"uinnse"}},  // the rest after "in" is 3 bytes
      {"håpløs", "adjektiv", {"uhåpløs", "inhåpløs", "håpfull", "håprik"}},
      {"verdifull", "adjektiv", {"uverdifull", "inverdifull", "verdiløs", "verdilaus"}},
      {"håplaus", "adjektiv", {"uhåplaus", "inhåplaus", "håpfull", "håprik"}},
      {"fargerik", "adjektiv", {"ufargerik", "infargerik", "fargefattig", "fargeløs"}},
      {"fattig", "adjektiv", {"ufattig", "infattig", "rik"}},
      {"ofte", "adverb", {"uofte", "inofte"}},  // "adverb" holds "verb"
      {"løpe", "verb / substantiv", {"uløpe", "inløpe"}},
      {"lykke", "Substantiv", {}},
      {"over", "preposisjon", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(antonym_rule_candidates(c.word, c.word_class), c.expected);
  }
}

TEST(FindAntonyms, WithoutALexiconGivesTheTableOnly) {
  EXPECT_EQ(find_antonyms(nullptr, " God ", "adjektiv"), (std::vector<std::string>{"dårlig", "ond", "svak"}));
  EXPECT_EQ(find_antonyms(nullptr, "lykke", "substantiv"), (std::vector<std::string>{"ulykke", "sorg"}));
  EXPECT_TRUE(find_antonyms(nullptr, "bord", "substantiv").empty());
}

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
  auto lex = db::open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok());
  sqlite3* db = lex.value().get();
  using V = std::vector<std::string>;
  EXPECT_EQ(find_antonyms(db, "interessant", "adjektiv"), V{"uinteressant"});
  EXPECT_EQ(find_antonyms(db, "lykke", "substantiv"), (V{"ulykke", "sorg"}));
  EXPECT_EQ(find_antonyms(db, "ulykke", "substantiv"), V{"lykke"});
  EXPECT_EQ(find_antonyms(db, "håpløs", "adjektiv"), V{"håpfull"});
  EXPECT_EQ(find_antonyms(db, "verdifull", "adjektiv"), (V{"uverdifull", "verdiløs", "verdilaus"}));
  EXPECT_EQ(find_antonyms(db, "fattig", "adjektiv"), (V{"rik", "velstående"}));  // "Ufattig" differs in case
  EXPECT_EQ(find_antonyms(db, "interessant", "Adjektiv"), V{});
}

}  // namespace
}  // namespace lumora::spellcheck
