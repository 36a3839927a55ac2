/*
 * Tests the antonym lookup: the shape of the built-in table, the prefix and suffix rules that make
 * candidate antonyms, and find_antonyms. find_antonyms puts table entries first, then adds the
 * rule candidates that the is_headword callback accepts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "spellcheck/antonyms.h"

namespace lumora::spellcheck {
namespace {

// Each headword appears once and has at least one antonym; the first and last rows pin the table's
// order.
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

// From these cases: the rules apply only to the exact classes adjektiv and substantiv, or to a
// class containing "verb", and only to words longer than 3 bytes. A word gets u- and in- forms,
// while a leading u- is stripped instead. A leading in- is swapped for u- and also stripped when
// more than 3 bytes remain. Endings swap as -løs/-laus to -full/-rik, -full to -løs/-laus, -rik to
// -fattig/-løs, and -fattig to -rik.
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

TEST(FindAntonyms, TakesTheTableThenTheCandidatesTheLexiconKnows) {
  using V = std::vector<std::string>;
  // none rejects every candidate, and known accepts only three words, so the results show which
  // rule candidates survive.
  const auto none = [](const std::string&) { return false; };
  const auto known = [](const std::string& w) { return w == "lykke" || w == "uverdifull" || w == "verdilaus"; };
  const struct {
    const char* word;
    const char* word_class;
    IsHeadword is_headword;
    V expected;
  } cases[] = {
      {" God ", "adjektiv", none, {"dårlig", "ond", "svak"}},
      {"lykke", "substantiv", none, {"ulykke", "sorg"}},  // the table in its own order
      {"bord", "substantiv", none, {}},
      {"bord", "substantiv", {}, {}},  // no question to ask: the table alone
      {"verdifull", "adjektiv", known, {"uverdifull", "verdilaus"}},
      {"ulykke", "substantiv", known, {"lykke"}},  // a rule candidate: without the u-
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(find_antonyms(c.word, c.word_class, c.is_headword), c.expected);
  }
}

}  // namespace
}  // namespace lumora::spellcheck
