// The readers of the builder on small files in the real formats.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analyses.h"
#include "att.h"
#include "bilingual.h"
#include "sources.h"

namespace lx = lumora::lexicon;
namespace fs = std::filesystem;

namespace {

// Test fixture giving each test its own new temporary folder, created in SetUp and removed with
// everything in it in TearDown, so files written by one test or run never meet another's.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumora-lexicon-XXXXXX").string();
    // mkdtemp swaps the trailing XXXXXX in the buffer for a unique name and creates the folder, so
    // dir_ must be read from tmpl afterwards; a failure stops the test here.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes in binary mode so the exact bytes, Latin-1 bytes included, reach the file without
  // newline translation; the temporary stream closes at the end of the statement, so the whole
  // text is on disk before the path is returned.
  std::string write(const std::string& name, const std::string& text) {
    auto p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  fs::path dir_;
};

// Gathers every input/output pair that for_each_path reports, in the order reported, so a test can
// compare them with one vector; skip and the 50 are passed through unchanged.
std::vector<std::pair<std::string, std::string>> paths(const std::string& file,
                                                       std::unordered_set<std::string> skip = {}) {
  std::vector<std::pair<std::string, std::string>> out;
  lx::for_each_path(file, skip, 50, [&](std::string_view i, std::string_view o) {
    out.emplace_back(std::string(i), std::string(o));
  });
  return out;
}

}  // namespace

TEST_F(Files, TransducerPathsComeFromTheLargestSectionWithLoopsCutAndSkippedSymbols) {
  // Section 1 (small) would loop on initials; section 2 holds "hus" with two analyses and a
  // skipped compound path; state 2 loops back to 1 once.
  auto att = write("gen.att",
                   "0\t1\tA\tA\t0.0\n1\t1\tA\tA\t0.0\n1\t0.0\n"
                   "--\n"
                   "0\t1\th\th\t0.0\n1\t2\tu\tu\t0.0\n2\t3\ts\ts\t0.0\n"
                   "3\t4\t<n>\tε\t0.0\n4\t5\t<sg>\tε\t0.0\n5\t6\t<def>\te\t0.0\n6\t7\tε\tt\t0.0\n"
                   "4\t8\t<pl>\tε\t0.0\n8\t9\t<ind>\tε\t0.0\n"
                   "4\t10\t<cmp>\tε\t0.0\n"
                   "2\t1\tu\tu\t0.0\n"
                   "7\t0.0\n9\t0.0\n10\t0.0\n");
  // Traced: h u s <n> <sg> <def> ε on the input side gives "hus<n><sg><def>", and h u s ε ε e t on
  // the output side gives "huset"; the path through <cmp> is dropped by the skip set, and section
  // 1 yields nothing.
  auto got = paths(att, {"<cmp>"});
  std::vector<std::pair<std::string, std::string>> want{{"hus<n><sg><def>", "huset"},
                                                        {"hus<n><pl><ind>", "hus"}};
  EXPECT_EQ(got, want);
  // A file that does not exist makes for_each_path return false rather than report zero paths.
  EXPECT_FALSE(lx::for_each_path((dir_ / "missing.att").string(), {}, 50,
                                 [](std::string_view, std::string_view) {}));
}

TEST_F(Files, GeneratorPathsBecomeTaggedForms) {
  auto att = write("gen.att",
                   // kaste<vblex><pret> : kastet ; kaste<vblex><imp> : kast ; hus<n><nt><sg><ind><gen> : hus'
                   "0\t1\tk\tk\t0\n1\t2\ta\ta\t0\n2\t3\ts\ts\t0\n3\t4\tt\tt\t0\n4\t5\te\tε\t0\n"
                   "5\t6\t<vblex>\tε\t0\n6\t7\t<pret>\te\t0\n7\t8\tε\tt\t0\n6\t9\t<imp>\tε\t0\n"
                   "9\t10\tε\tε\t0\n"
                   "0\t11\tp\tp\t0\n11\t12\t<adj>\tε\t0\n12\t13\t<pp>\tε\t0\n"
                   "8\t0\n10\t0\n13\t0\n");
  std::vector<lx::GeneratedForm> forms;
  // Three paths end in final states (8, 10, 13), and two become forms.
  ASSERT_TRUE(lx::read_generator(att, forms));
  ASSERT_EQ(forms.size(), 2u);  // the participle path is left out
  EXPECT_EQ(forms[0].lemma, "kaste");
  EXPECT_EQ(forms[0].word_class, "verb");
  EXPECT_EQ(forms[0].tag, "pret");
  EXPECT_EQ(forms[0].form, "kastet");
  // The imperative has no table row, but is known for what it is.
  EXPECT_EQ(forms[1].tag, "");
  EXPECT_EQ(forms[1].what, "imperativ");
}

TEST(Analyses, HomographMarksLeaveTheHeadword) {
  // "brenne¹" (brente) and "brenne" (brant) are one headword to a pupil; the mark is no letter.
  const std::pair<const char*, const char*> cases[] = {
      {"brenne¹<vblex><pret>", "brenne"}, {"rett²<n><m><sg><ind>", "rett"}, {"hus<n><nt><sg><ind>", "hus"}};
  // Each reading must parse, and its lemma must lose the homograph mark and every tag.
  for (auto [reading, lemma] : cases) {
    auto g = lx::parse_analysis(reading, "x");
    ASSERT_TRUE(g) << reading;
    EXPECT_EQ(g->lemma, lemma) << reading;
  }
}

TEST_F(Files, EnglishNorwegianEntriesKeepSensesAndThePronunciation) {
  // Two dictd articles back to back: "house" with two pronunciations and numbered English senses,
  // "home" with Norwegian senses written "1." and "2.".
  std::string dict =
      "house //haʊs// //hʌʊs// <n>\nhus 2.\narchetypal structure\n 3.\nhuman abode\n"
      "home //hoʊm// <n>\n1. barndomshjem\nchildhood home\n2. hjem, heim\nhouse\n";
  auto d = write("x.dict", dict);
  // dictd index: offsets and lengths in base64 digits (A=0 ... 64 per place).
  auto b64 = [](std::size_t v) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    do {
      s.insert(s.begin(), digits[v % 64]);
      v /= 64;
    } while (v);
    return s;
  };
  // Offset where the "home" article starts; "house" spans 0 up to it and "home" spans it to the
  // end of the text.
  auto split = dict.find("home");
  auto idx = write("x.index", "00databaseinfo\tA\tB\nhouse\tA\t" + b64(split) + "\nhome\t" + b64(split) +
                                  "\t" + b64(dict.size() - split) + "\n");
  auto entries = lx::read_english_norwegian(d, idx);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].english, "house");
  // Only the first of the two pronunciations is kept, with its slashes stripped.
  EXPECT_EQ(entries[0].ipa, "haʊs");
  EXPECT_EQ(entries[0].pos, "n");
  EXPECT_EQ(entries[0].norwegian, (std::vector<std::string>{"hus"}));
  // The sense line "hjem, heim" gives two translations; the English gloss lines under each sense
  // give none.
  EXPECT_EQ(entries[1].norwegian, (std::vector<std::string>{"barndomshjem", "hjem", "heim"}));
}

TEST_F(Files, ThesaurusAndWordListsReadLatin1) {
  // The thesaurus and word list are written in Latin-1 bytes; the readers must hand back UTF-8
  // text.
  auto th = write("th.dat", "ISO8859-1\nsk\xf8nn|2\n-|vakker|fin\n-|fin|sk\xf8nn|pen\n");
  auto syn = lx::read_thesaurus(th);
  // "fin" appears in both meanings but once in the result, and the headword is dropped from its
  // own synonym list.
  EXPECT_EQ(syn["skønn"], (std::vector<std::string>{"vakker", "fin", "pen"}));
  auto wl = write("words", "bl\xe5\nhus\n\n");
  auto words = lx::read_word_list(wl);
  // The trailing empty line does not become a word.
  EXPECT_EQ(words, (std::set<std::string>{"blå", "hus"}));
}

TEST(WrittenArticles, NynorskBandsKeepTheirBokmalHeadwords) {
  // LUMORA_BUILDER_TEST_DATA is a path given at build time to a folder of sample written Nynorsk
  // articles.
  const auto rows = lx::read_written_articles(std::string(LUMORA_BUILDER_TEST_DATA) + "/written_nn", "nno");
  // The second "eg" and the "ikkje" without a definition are left out.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("word"), "eg");
  EXPECT_EQ(rows[0].at("language"), "nno");
  EXPECT_EQ(rows[0].at("definition"), "1. ord den som snakkar eller skriv, bruker om seg sjølv");
  EXPECT_EQ(rows[0].at("bokmal"), "jeg");
  EXPECT_EQ(rows[1].at("dyslexia_note"), "Skriv «korleis» i eitt ord.");
  // Numbered senses are joined by a newline in the definition.
  EXPECT_EQ(rows[2].at("definition"), "1. bygning som folk bur eller arbeider i\n2. heim og familie");
  EXPECT_EQ(rows[2].at("gender"), "n");
  EXPECT_EQ(lx::split_list(rows[2].at("synonyms"), ","), (std::vector<std::string>{"bustad", "heim"}));
}

TEST_F(Files, CompoundAnalysesGiveTheTwoPartsOrTheWordItself) {
  const auto file = write("cmp.txt",
                          "^hundemøkk/hund<n><m><sg><ind><cmp>+møkk<n><m><sg><ind>$\n"
                          "^detaljert/detaljere<vblex><pp>/detaljert<adj><pst><mf><sg><ind>$\n"
                          "^detaljerte/detaljert<adj><pst><un><pl><ind>$\n"
                          "^behandlingssystemers/behandling<n><f><sg><ind><cmp>+system<n><nt><pl><ind><gen>$\n"
                          "^a-b-c/a<n><m><sg><ind><cmp>+b<n><m><sg><ind><cmp>+c<n><m><sg><ind>$\n"
                          "^ukjent/*ukjent$\n");
  std::unordered_map<std::string, std::vector<lx::WordReading>> out;
  ASSERT_TRUE(lx::read_word_readings(file, out));
  ASSERT_EQ(out["hundemøkk"].size(), 1u);
  EXPECT_EQ(out["hundemøkk"][0].head, "hund");
  EXPECT_EQ(out["hundemøkk"][0].last.lemma, "møkk");
  // The last part's <sg><ind> tags become the table tag "ent_ubest".
  EXPECT_EQ(out["hundemøkk"][0].last.tag, "ent_ubest");
  EXPECT_EQ(out["hundemøkk"][0].last.gender, "m");
  // The participle reading is left out; the adjective read whole stays.
  ASSERT_EQ(out["detaljert"].size(), 1u);
  EXPECT_EQ(out["detaljert"][0].head, "");
  EXPECT_EQ(out["detaljert"][0].last.word_class, "adjektiv");
  // Another lemma's form only when that lemma is asked for.
  EXPECT_FALSE(out.count("detaljerte"));
  // An inflected compound keeps its tag (here a genitive, which has no table row).
  ASSERT_EQ(out["behandlingssystemers"].size(), 1u);
  EXPECT_EQ(out["behandlingssystemers"][0].last.tag, "");
  // A compound of three parts gives no reading at all, and neither does an unknown word marked
  // with '*'.
  EXPECT_FALSE(out.count("a-b-c"));
  EXPECT_FALSE(out.count("ukjent"));

  std::unordered_map<std::string, std::vector<lx::WordReading>> forms;
  // Naming "detaljert" as asked-for lets forms of that lemma found under another spelling
  // ("detaljerte") in.
  ASSERT_TRUE(lx::read_word_readings(file, forms, {"detaljert"}));
  ASSERT_EQ(forms["detaljerte"].size(), 1u);
  EXPECT_EQ(forms["detaljerte"][0].last.tag, "pos_fl");
}

TEST_F(Files, WrittenListsInterleaveEnglishFirstAndKeepTheirTables) {
  const std::string header =
      "source_word\tword_class\ttranslation\ttransliteration\texample_source\texample_target\tusage_note\tconjugations\n";
  fs::create_directories(dir_ / "bilingual");
  write("bilingual/en.tsv", header + "hus\tsubstantiv (n)\thouse\t\t\t\t\t\nalltid\tadverb\tall the time\t\t\t\t\t\n");
  write("bilingual/de.tsv", header + "hus\tsubstantiv (n)\tHaus\thaus\t\t\tIntetkjønn: das Haus, flertall: die Häuser.\t\n"
                                     "være\tverb\tsein\t\t\t\t\t[{\"label\": \"ich\", \"form\": \"bin\", \"transliteration\": null}]\n"
                                     "skole\tsubstantiv (m)\tSchule\t\t\t\t\t\n");
  write("bilingual/pt.tsv", header + "alltid\tadverb\tem todo o tempo\t\t\t\t\t\n");
  // A pair already read from the older list is not read twice.
  std::vector<lx::TsvRow> rows = {{{"source_word", "skole"}, {"target_lang", "de"}, {"translation", "Schule"}}};
  lx::append_written_bilingual(rows, (dir_ / "bilingual").string());
  std::vector<std::string> got;
  for (const auto& r : rows) got.push_back(r.at("target_lang") + ":" + r.at("translation"));
  EXPECT_EQ(got, (std::vector<std::string>{"de:Schule", "en:house", "de:Haus", "pt:em todo o tempo", "en:all the time",
                                           "de:sein"}));
  // Appended rows get source_lang "no"; the preset row sits at index 0.
  EXPECT_EQ(rows[1].at("source_lang"), "no");
  // The JSON list of label/form objects is flattened into "label=form".
  EXPECT_EQ(rows[5].at("conjugations"), "ich=bin");
}

TEST(EnglishPronunciations, WrittenRowsTakeTheDictionarysOfTheSameWordAndClass) {
  std::vector<lx::EnglishEntry> english = {
      {"record", "ˈɹɛkɔːd", "n", {"plate"}}, {"record", "ɹɪˈkɔːd", "v", {"spille inn"}}, {"house", "haʊs", "n", {"hus"}}};
  auto row = [](std::string word, std::string cls, std::string translation, std::string translit = "",
                std::string lang = "en") {
    lx::BilingualRow b;
    b.source_word = std::move(word);
    b.source_lang = "no";
    b.target_lang = std::move(lang);
    b.word_class = std::move(cls);
    b.translation = std::move(translation);
    b.transliteration = std::move(translit);
    return b;
  };
  std::vector<lx::BilingualRow> rows = {row("spille inn", "verb", "record"), row("plate", "substantiv (m/f)", "record"),
                                        row("hus", "substantiv (n)", "house", "hæus"), row("hus", "substantiv (n)", "home"),
                                        row("hus", "substantiv (n)", "house", "", "de")};
  // Maps the dictionary's part of speech onto the written class names; anything else maps to an
  // empty string and matches nothing.
  lx::fill_english_pronunciations(rows, english, [](const std::string& pos) {
    return pos == "n" ? std::string("substantiv") : pos == "v" ? std::string("verb") : std::string();
  });
  std::vector<std::string> got;
  for (const auto& r : rows) got.push_back(r.transliteration);
  // "spille inn" (verb) takes the "v" reading of "record" and "plate" the "n" one though its class
  // carries a gender; an existing transliteration stays, "home" has no entry, and the German row
  // gets nothing.
  EXPECT_EQ(got, (std::vector<std::string>{"ɹɪˈkɔːd", "ˈɹɛkɔːd", "hæus", "", ""}));
}
