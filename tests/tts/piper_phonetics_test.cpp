/*
 * Checks the Norwegian text preparation for Piper. prepare_piper_text respells words, capitalises
 * where a sentence starts, adds a period when the text lacks an end mark, and appends a newline.
 * respell_for_piper keeps the punctuation around each word. parse_pronunciation_list turns
 * tab-separated lines into a map. The compiled-in list is then checked row by row for order,
 * uniqueness and word form.
 */
#include "tts/piper_phonetics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/unicode.h"

namespace lumora::tts {
namespace {

struct Case {
  const char* in;
  const char* out;
};

// Some rows pin edge cases. Empty input still yields ".\n". "ja," becomes "Ja,." because a comma
// does not end a sentence. Surrounding spaces are trimmed. After "1." and after ":", the next word
// is capitalised, so "og" becomes "Å".
TEST(PreparePiperText, RespellsCapitalisesAndEndsTheSentence) {
  const Case cases[] = {
      {"hva er det?", "Va er de?\n"},
      {"hvordan går det med deg. bokmål er fint.", "Vordan går de me dei. Bukmål er fint.\n"},
      {"OG", "Å.\n"},
      {"Og", "Å.\n"},
      {"ja og nei", "Ja å nei.\n"},
      {"ting (som)", "Ting (såmm).\n"},
      {"stein.", "sStein.\n"},
      {"skjorte.", "Skjorte.\n"},
      {"sk", "sSk.\n"},
      {"ski", "sSki.\n"},
      {"stor stein", "Stor stein.\n"},
      {"Spør du?", "Spør du?\n"},
      {"ja,", "Ja,.\n"},
      {"  hei!  ", "Hei!\n"},
      {"", ".\n"},
      {"1. og 2: og", "1. Å 2: Å.\n"},
      {"phishing er lureri", "Fisjing er lureri.\n"},
      {"en weekend over", "En uikend åver.\n"},
      {"Weekend, OVER!", "Uikend, Åver!\n"},
      {"\u00ABsom\u00BB", "\u00ABSåmm\u00BB.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prepare_piper_text(c.in), c.out) << "input: " << c.in;
  }
}

TEST(RespellForPiper, KeepsLeadAndTrailAndUpperCasesWithFullMapping) {
  // Three spaces between the words come out as one, while the guillemets, comma, quotes and
  // exclamation mark stay around the respelled words.
  EXPECT_EQ(respell_for_piper("«Hva»,   \"det\"!"), "«Va», \"de\"!");
  EXPECT_EQ(respell_for_piper("ßtraße"), "SStraße");  // full upper-case mapping of the first letter
  EXPECT_EQ(respell_for_piper("a la carte"), "A la carte");  // several-word keys never match
}

TEST(PronunciationList, ReadingRules) {
  // This input tests each reading rule. A trailing \r is dropped. A line without a tab is skipped.
  // Keys and values are trimmed at their ends only, so "two \t more" keeps its inner tab. A later
  // duplicate replaces the earlier entry. Key case is kept. A last line without a newline is still
  // read.
  const auto map = parse_pronunciation_list(
      "alpha\tone\r\n"
      "no tab here\n"
      "  beta  \t two \t more \n"
      "alpha\treplaced\n"
      "Gamma\tkept as written");
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at("alpha"), "replaced");
  EXPECT_EQ(map.at("beta"), "two \t more");
  EXPECT_EQ(map.at("Gamma"), "kept as written");
}

// A word passes when it decodes to code points that start and end with a letter and hold only
// letters or '-', and when lowercasing leaves it unchanged.
bool is_lower_word(std::string_view text) {
  const std::u32string cps = unicode::decode(text);
  if (cps.empty() || !unicode::is_alphabetic(cps.front()) || !unicode::is_alphabetic(cps.back())) return false;
  for (char32_t c : cps) {
    if (!unicode::is_alphabetic(c) && c != '-') return false;
  }
  return unicode::to_lower(text) == text;
}

// The compiled-in list: sorted, unique, one lower-case word per key and per respelling.
TEST(PronunciationList, CompiledInListKeepsItsInvariants) {
  const std::string_view text = pronunciation_list_text();
  ASSERT_FALSE(text.empty());
  // The final newline means every row ends in '\n', so the find below never returns npos and the
  // loop ends exactly at the end of the text.
  ASSERT_EQ(text.back(), '\n');
  // Keys handled by this fixed set must not also appear in the list, where the failure message
  // calls them shadowed.
  const std::set<std::string> fixed = {"og", "om", "som", "rom", "tom", "dom", "det",
                                       "med", "ved", "hva", "hvem", "hvor", "hvordan", "bokmål"};
  std::string previous;
  std::size_t rows = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string_view::npos) << line;
    const std::string key(line.substr(0, tab));
    const std::string respelling(line.substr(tab + 1));
    EXPECT_TRUE(is_lower_word(key)) << "key: " << line;
    EXPECT_TRUE(is_lower_word(respelling)) << "respelling: " << line;
    EXPECT_NE(key, respelling) << line;
    EXPECT_EQ(fixed.count(key), 0u) << "shadowed by the fixed list: " << line;
    // previous starts empty, which sorts before any key. Requiring a strictly greater key on each
    // row enforces both sorted order and no duplicates.
    EXPECT_LT(previous, key) << "not sorted or not unique at: " << line;
    previous = key;
    ++rows;
  }
  EXPECT_GE(rows, 2000u);
  // The loaded map must have exactly one entry per row, so no row is dropped or merged when
  // loading.
  EXPECT_EQ(load_pronunciation_map().size(), rows);
}

}  // namespace
}  // namespace lumora::tts
