/*
 * Checks clean_text_for_speech against a table of exact input and output pairs grouped by pass. It
 * then checks the 1200-character cap, a very large input of unmatched brackets, and how
 * replace_all handles repeated and empty patterns. Each row is compared whole, so a change in one
 * pass also shows up in later rows that go through it.
 */
#include "tts/cleaner.h"

#include <gtest/gtest.h>

#include <string>

#include "core/unicode.h"

namespace lumora::tts {
namespace {

// One table row: the text handed to the cleaner and the exact string it must return, both compared
// as std::string.
struct Case {
  const char* in;
  const char* out;
};

TEST(CleanTextForSpeech, FollowsTheRulesOfEveryPass) {
  const Case cases[] = {
      // lines
      {"", ""},
      {"  \n\t\r\n  \n", ""},
      {"Hei\nHei", "Hei."},
      {"Hei\r\nHei.", "Hei."},
      {"A\nB\nA", "A. B. A."},
      {"Liste:\nen; to", "Liste: en. to."},
      {"***", "."},
      // replacement rules, in order
      {"Arealet er 5 km\u00B2", "Arealet er 5 kvadratkilometer ."},
      {"f.eks. dvs. osv.", "for eksempel det vil si og så videre"},
      {"F.eks. 50 %", "For eksempel 50 prosent ."},
      {"f'(x) og f(x)", "f derivert av x og f av x."},
      {"a >= b != c", "a større enn eller lik b er ulik c."},
      {"2 + 3 = 5 - 1", "2 pluss 3 er lik 5 minus 1."},
      {"20 \u00B0C", "20 grader celsius ."},
      {"10 m\u00B3 og 4 cm\u00B3", "10 kubikkmeter og 4 kubikkcentimeter ."},
      // superscripts
      {"x\u00B2 + y\u00B2", "x i andre pluss y i andre ."},
      {"2\u00B3", "2 i tredje ."},
      {"k\u00B2", "k."},
      // character filter
      {"ord (se under)", "ord , se under, ."},
      {"Ja \u2013 nei", "Ja . nei."},
      {"\u201CSitat\u201D *fet* #tag", "Sitat fet tag."},
      {"myk\u00ADstrek", "mykstrek."},
      // bracketed citations
      {"Oslo[3] er stor", "Oslo er stor."},
      {"tekst[kilde]", "tekst."},
      {"tekst[Citation Needed]", "tekst."},
      {"tekst[1, 2-4]", "tekst."},
      {"tekst[a]", "tekst[a]."},
      {"tekst[123456789012345]", "tekst."},
      {"tekst[1234567890123456]", "tekst[1234567890123456]."},
      {"[[1]", "[."},
      {"[b] ord[2]", "[b] ord."},
      {"tomt[]", "tomt[]."},
      {"[a[2]", "[a."},
      {"ingen [slutt", "ingen [slutt."},
      // words
      {"Se https://example.no/side her", "Se her."},
      {"Se HTTPS://EXAMPLE.NO her", "Se HTTPS://EXAMPLE.NO her."},
      {"https://example.no", ""},
      {"Oslo2.", "Oslo."},
      {"H2 og CO2", "H2 og CO."},
      {"2024 og \u00E5r1234", "2024 og \u00E5r1234."},
      {"ordet123 ord1234", "ordet ord1234."},
      {"Hei,2 der", "Hei, der."},
  };
  for (const Case& c : cases) {
    // The input is streamed with each failure, so a failing row can be found among the many
    // checked in this one test.
    EXPECT_EQ(clean_text_for_speech(c.in), c.out) << "input: " << c.in;
  }
}

// Five thousand ASCII letters are cut to 1200 bytes. Three thousand "ø", two UTF-8 bytes each, are
// cut to 1200 code points and 2400 bytes. So the cap counts characters and ends on a whole
// character.
TEST(CleanTextForSpeech, CutsAtTwelveHundredCharactersNotBytes) {
  const std::string long_ascii(5000, 'a');
  EXPECT_EQ(clean_text_for_speech(long_ascii).size(), 1200u);

  std::string oe;
  for (int i = 0; i < 3000; ++i) oe += "\u00F8";
  const std::string cut = clean_text_for_speech(oe);
  EXPECT_EQ(unicode::length(cut), 1200u);
  EXPECT_EQ(cut.size(), 2400u);
}

TEST(CleanTextForSpeech, AMegabyteOfOpeningBracketsStaysAsItIs) {
  // Each "[" used to scan to the end of the text for its "]"; this input then took minutes.
  const std::string brackets(1'000'000, '[');
  // One million '[' with no ']' come back as the first 1200 of them; the citation pass leaves
  // every one in place.
  EXPECT_EQ(clean_text_for_speech(brackets), std::string(1200, '['));
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlap) {
  // "aaaa" with "aa" gives "bb", not three matches, because each search resumes after the text
  // just replaced; an empty pattern returns the input unchanged.
  EXPECT_EQ(replace_all("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(replace_all("a / b / c", " / ", ", "), "a, b, c");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace lumora::tts
