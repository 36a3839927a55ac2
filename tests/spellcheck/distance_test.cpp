/*
 * Tests weighted_distance on each pair in both directions, so every expected value also checks
 * that the function is symmetric.
 */
#include "spellcheck/distance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumora::spellcheck::weighted_distance;

namespace {

TEST(WeightedDistance, Examples) {
  struct Case {
    std::string a, b;
    float d;
  };
  // In these cases, close letters such as b/p, e/æ and o/u cost 0.35, a neighbour swap 0.6, and an
  // insert, a delete, a case change alone or any other letter 1.0; ø counts as one character.
  const std::vector<Case> cases = {
      {"bil", "pil", 0.35f},  {"vert", "vært", 0.35f}, {"hest", "hset", 0.6f}, {"katt", "kat", 1.0f},
      {"grønn", "grunn", 1.0f}, {"", "abc", 3.0f},     {"", "", 0.0f},        {"ø", "", 1.0f},
      {"Bil", "bil", 1.0f},   {"Æ", "a", 0.35f},       {"ab", "ba", 0.6f},    {"ø", "u", 1.0f},
      {"bil", "bil", 0.0f},   {"d", "B", 0.35f},       {"skole", "skule", 0.35f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(weighted_distance(c.a, c.b), c.d) << c.a << " / " << c.b;
    EXPECT_FLOAT_EQ(weighted_distance(c.b, c.a), c.d) << c.b << " / " << c.a;
  }
}

}  // namespace
