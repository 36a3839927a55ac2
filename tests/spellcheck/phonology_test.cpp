/*
 * Tests the phonetic keys used to match words by sound. phonetic_key upper-cases the text, folds ø
 * and å to O and æ to E, collapses repeated characters and rewrites an opening consonant cluster
 * by mode. phonetic_variants lists distinct keys for a word's sound-alike spellings, starting with
 * its plain key. voicing_variant swaps voiced and voiceless consonants after the first character.
 */
#include "spellcheck/phonology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumora::spellcheck::phonetic_key;
using lumora::spellcheck::phonetic_variants;
using lumora::spellcheck::voicing_variant;

namespace {

struct KeyCase {
  std::string text;
  // Chooses the spelling for an opening cluster; the cases use modes 0 to 3.
  int mode;
  std::string key;
};

// Mode 0 writes kj, and k before i, y or ø, as X, and writes sj and skj as SJ. Modes 1 to 3 give
// the other spellings of the same sound, for example SJ, SK and GJ for kj. Case folding and run
// collapsing apply to the rest, so kjøkken becomes XJOKEN.
TEST(PhoneticKey, ClusterModesFoldingAndRuns) {
  const std::vector<KeyCase> cases = {
      {"kjøre", 0, "XJORE"}, {"kjøre", 1, "SJORE"}, {"kjøre", 2, "SKORE"}, {"kjøre", 3, "GJORE"},
      {"kino", 0, "XINO"},   {"kino", 1, "KINO"},   {"kino", 2, "KINO"},   {"kino", 3, "KINO"},
      {"kylling", 0, "XYLING"}, {"køen", 0, "XOEN"},
      {"godt", 0, "GOT"},    {"jobbe", 0, "JOBE"},  {"lærer", 0, "LERER"},
      {"skjære", 0, "SJERE"}, {"skjære", 1, "XJERE"}, {"skjære", 2, "SKERE"}, {"skjære", 3, "GJERE"},
      {"sjø", 0, "SJO"},     {"gjøre", 0, "GJORE"}, {"gjøre", 1, "XJORE"}, {"gjøre", 3, "JORE"},
      {"jul", 1, "XJUL"},    {"jul", 3, "GJUL"},    {"jul", 2, "JUL"},
      // Only the beginning is a cluster; the doubled k collapses after the rule.
      {"sykkel", 0, "SYKEL"}, {"kjøkken", 0, "XJOKEN"}, {"ikke", 0, "IKE"},
      // Non-letters pass through; only runs collapse.
      {"a-1--2", 0, "A-1-2"}, {"to ord", 0, "TO ORD"}, {"", 0, ""},
      {"blå", 0, "BLO"},     {"måte", 0, "MOTE"},
  };
  for (const auto& c : cases) EXPECT_EQ(phonetic_key(c.text, c.mode), c.key) << c.text << " mode " << c.mode;
}

struct VariantCase {
  std::string input;
  std::vector<std::string> keys;
};

// Each input, after trimming and case folding, must give exactly this list in this order; blank
// input gives no keys.
TEST(PhoneticVariants, WorkedExamples) {
  const std::vector<VariantCase> cases = {
      {"kjøre", {"XJORE", "SJORE", "SKORE", "GJORE", "XJYRE", "XJURE", "XJAURE"}},
      {"hjul", {"JUL", "XJUL", "GJUL", "JULD", "JULV", "JOL"}},
      {"hvor", {"VOR", "VORD", "VUR"}},
      {"mann", {"MAN", "MAND", "MEN", "MAM"}},
      {"høy", {"HOY", "HO", "HAU", "HOI"}},
      {"sau", {"SAU", "SEU", "SO", "SOY", "SAO"}},
      {"brød", {"BROD", "BRYD", "BRUD", "BRAUD", "BROT", "BROB"}},
      {"  Og ", {"O"}},
      {"Å", {"O"}},
      {"og", {"O"}},
      {"i", {"I", "Y"}},
      {"", {}},
      {" \t\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(phonetic_variants(c.input), c.keys) << c.input;
}

TEST(PhoneticVariants, SjSkjSwapAndAeFolding) {
  // "sj" without "skj" adds the "skj" spelling; "skj" adds the "sj" spelling.
  auto sjel = phonetic_variants("sjel");
  EXPECT_NE(std::find(sjel.begin(), sjel.end(), "SJEL"), sjel.end());
  auto dusj = phonetic_variants("dusj");
  EXPECT_NE(std::find(dusj.begin(), dusj.end(), "DUSKJ"), dusj.end());
  auto kjaere = phonetic_variants("kjære");
  EXPECT_EQ(kjaere.front(), "XJERE");
  EXPECT_NE(std::find(kjaere.begin(), kjaere.end(), "XJARE"), kjaere.end());
}

// Whatever the input, the keys contain no duplicates and no empty strings.
TEST(PhoneticVariants, KeysAreDistinctAndNonEmpty) {
  for (const char* w : {"kjøkken", "skjelle", "hvalross", "ballong", "tannbørste", "x", "12"}) {
    auto keys = phonetic_variants(w);
    ASSERT_FALSE(keys.empty()) << w;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_FALSE(keys[i].empty()) << w;
      for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << w;
    }
  }
}

// The first character never changes, even a two-byte one like Ø. With devoice true, B, G and N
// become P, K and M, and D becomes T; with false, K, M and P become G, N and B, and D becomes B,
// as BROD to BROB shows.
TEST(VoicingVariant, MapsLaterCharactersOnly) {
  struct Case {
    std::string key;
    bool devoice;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"BROD", true, "BROT"}, {"BROD", false, "BROB"}, {"DBGN", true, "DPKM"}, {"TKMPD", false, "TGNBB"},
      {"BD", true, "BD"},     {"D", false, "D"},       {"", true, ""},       {"ØDE", true, "ØTE"},
  };
  for (const auto& c : cases) EXPECT_EQ(voicing_variant(c.key, c.devoice), c.out) << c.key;
}

}  // namespace
