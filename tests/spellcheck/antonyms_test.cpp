#include "spellcheck/antonyms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumora::spellcheck::antonym_candidates;
using lumora::spellcheck::BUILTIN_ANTONYMS;
using lumora::spellcheck::table_antonyms;

namespace {

TEST(BuiltinAntonyms, SeventyNineUniqueRows) {
  EXPECT_EQ(BUILTIN_ANTONYMS.size(), 79u);
  for (std::size_t i = 0; i < BUILTIN_ANTONYMS.size(); ++i) {
    ASSERT_FALSE(BUILTIN_ANTONYMS[i].antonyms.empty());
    ASSERT_LE(BUILTIN_ANTONYMS[i].antonyms.size(), 3u);
    for (std::size_t j = i + 1; j < BUILTIN_ANTONYMS.size(); ++j)
      EXPECT_NE(BUILTIN_ANTONYMS[i].headword, BUILTIN_ANTONYMS[j].headword);
  }
  EXPECT_EQ(table_antonyms("god"), (std::vector<std::string>{"dårlig", "ond", "svak"}));
  EXPECT_EQ(table_antonyms("kunnskap"), (std::vector<std::string>{"uvitenhet"}));
  EXPECT_TRUE(table_antonyms("God").empty());  // the caller normalises
}

TEST(AntonymCandidates, PrefixAndSuffixRules) {
  struct Case {
    std::string word, word_class;
    std::vector<std::string> out;
  };
  const std::vector<Case> cases = {
      {"god", "adjektiv", {}},
      {"lykke", "substantiv", {"ulykke", "inlykke"}},
      {"ulykke", "substantiv", {"lykke"}},
      {"interessant", "adjektiv", {"uinteressant", "teressant"}},
      {"innen", "adjektiv", {"uinnen"}},
      {"håpløs", "adjektiv", {"uhåpløs", "inhåpløs", "håpfull", "håprik"}},
      {"verdifull", "adjektiv", {"uverdifull", "inverdifull", "verdiløs", "verdilaus"}},
      {"fattig", "adjektiv", {"ufattig", "infattig", "rik"}},
      {"ressursrik", "adjektiv", {"uressursrik", "inressursrik", "ressursfattig", "ressursløs"}},
      {"arbeidslaus", "adjektiv", {"uarbeidslaus", "inarbeidslaus", "arbeidsfull", "arbeidsrik"}},
      {"ofte", "adverb", {"uofte", "inofte"}},
      {"klar", "verb / substantiv", {"uklar", "inklar"}},
      {"stor", "Adjektiv", {}},
      {"over", "preposisjon", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(antonym_candidates(c.word, c.word_class), c.out) << c.word;
}

}  // namespace
