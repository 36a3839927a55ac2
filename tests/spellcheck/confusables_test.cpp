/*
 * Tests the confusable-word table and confusables_for. Given a word, confusables_for returns the
 * table entries of its confusable group in order, skipping any member that has no entry of its
 * own.
 */
#include "spellcheck/confusables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumora::spellcheck::CONFUSABLE_WORDS;
using lumora::spellcheck::confusables_for;

namespace {

// Reduces the returned entries to their words, so each case compares plain strings.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  for (const auto* e : confusables_for(text)) out.emplace_back(e->word);
  return out;
}

// Each entry's confusables list starts with its own word; the counts and a few fixed positions pin
// the table's contents and order.
TEST(ConfusableWords, TableHas45EntriesInTwoLanguages) {
  int nob = 0, en = 0;
  for (const auto& e : CONFUSABLE_WORDS) {
    ASSERT_FALSE(e.word.empty());
    ASSERT_FALSE(e.note.empty());
    ASSERT_FALSE(e.confusables.empty());
    EXPECT_EQ(e.confusables.front(), e.word) << e.word;
    if (e.language == "nob") ++nob;
    if (e.language == "en") ++en;
  }
  EXPECT_EQ(CONFUSABLE_WORDS.size(), 45u);
  EXPECT_EQ(nob, 23);
  EXPECT_EQ(en, 22);
  EXPECT_EQ(CONFUSABLE_WORDS.front().word, "og");
  EXPECT_EQ(CONFUSABLE_WORDS.back().word, "loose");
  EXPECT_EQ(CONFUSABLE_WORDS[4].note,
            "Forvekslingsord: «vært» = å være (har vært hjemme) • «hvert» = alle/mengde (hvert år) • «vert» = husvert.");
  EXPECT_EQ(CONFUSABLE_WORDS[25].word_class, "kortform (engelsk)");
}

TEST(ConfusablesFor, ListsEntriesInOrderSkippingWordsWithoutEntry) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  // Matching ignores surrounding spaces and letter case, including Æ, while the circumflex of fôr
  // does not fold to for; an empty or unknown word gives nothing.
  const std::vector<Case> cases = {
      {"Og", {"og", "å"}},          {" og ", {"og", "å"}},  {"og", {"og", "å"}},
      {"for", {"for", "får"}},      {"skjære", {"skjære", "kjære"}},
      {"where", {"where", "were"}}, {"VÆRT", {"vært", "hvert", "vert"}},
      {"fôr", {}},                  {"bil", {}},            {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(words_of(c.text), c.words) << c.text;
}

}  // namespace
