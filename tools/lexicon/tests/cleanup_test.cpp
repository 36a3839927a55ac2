// The builder's choices on small hand-made lexicons: which proper nouns stay, which analysed
// forms join a headword, which reading takes a shared spelling's count, where thesaurus
// meanings go and how a definition is composed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analyses.h"
#include "definitions.h"
#include "forms.h"
#include "junk.h"
#include "proper_nouns.h"
#include "readings.h"

namespace lx = lumora::lexicon;

namespace {

lx::Headword word(const std::string& w, const std::string& cls, std::vector<lx::TaggedForm> forms = {},
                  const std::string& lang = "nob", const std::string& kind = "") {
  lx::Headword h;
  h.word = w;
  h.word_class = cls;
  h.language = lang;
  h.name_kind = kind;
  h.forms = std::move(forms);
  return h;
}

TEST(ProperNouns, KeepNamesPeopleLookUpAndDropTheNoise) {
  const std::vector<lx::Headword> words = {
      word("hus", "substantiv", {{"ent_best", "huset", ""}}),
      word("liv", "substantiv", {{"ent_best", "livet", ""}}),
      word("stor", "adjektiv", {{"pos_fl", "store", ""}}),
      word("pol", "substantiv", {{"ent_best", "polen", ""}}),
      word("kaste", "verb", {{"", "kast", "imperativ"}}),
      word("jeg", "pronomen", {{"", "meg", "objektsform"}}),
      word("rom", "substantiv", {{"fl_best", "roma", ""}}, "nno"),
      word("Jord", "substantiv", {{"ent_best", "Jorden", ""}}),  // capitalised: no exact lookup
      word("Jorden", "egennavn", {}, "nob", "top"),   // a frequent form, no exact headword: goes
      // The names, each with the reason it stays or goes.
      word("Huset", "egennavn", {}, "nob", "org"),    // a form of "hus": goes
      word("Liv", "egennavn", {}, "nob", "ant"),      // a first name spelt like "liv": stays
      word("Livet", "egennavn", {}, "nob", "ant"),    // a first name, but a frequent form: goes
      word("Polen", "egennavn", {}, "nob", "top"),    // a place spelt like a rare form: stays
      word("Støre", "egennavn", {}, "nob", "cog"),    // folded, the form "store": goes
      word("Kast", "egennavn", {}, "nob", "cog"),     // imperatives do not count: stays
      word("Roma", "egennavn", {}, "nob", "top"),     // a form only in the other standard: stays
      word("Roma", "egennavn", {}, "nno", "top"),     // a frequent form in its own standard: goes
      word("Liv", "egennavn", {}, "nno", "ant"),      // "liv" finds the noun first: stays
      word("Oslo", "egennavn", {}, "nob", "top"),     // no ordinary word: stays
      word("røy", "substantiv"),
      word("Roy", "egennavn", {}, "nob", "ant"),      // frequent as the name, "røy" folded is rare: stays
      word("MEG", "egennavn", {}, "nob", "org"),      // capitals, not listed: goes
      word("XFU", "egennavn", {}, "nob", "org"),      // capitals, not listed: goes
      word("NRK", "egennavn", {}, "nob", "org"),      // capitals, listed: stays
      word("huset", "oppslagsord"),                   // not a name: stays
  };
  const std::vector<bool> expected = {true, true, true,  true,  true, true, true,  true, false, false, true,  false, true,
                                      false, true, true, false, true, true, true, true, false, false, true, true};
  const auto keep = lx::keep_proper_nouns(words, {"NRK", "hus"},
                                          {"huset", "livet", "store", "roma", "kast", "jorden", "liv", "roy"});
  ASSERT_EQ(keep.size(), expected.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(keep[i], expected[i]) << words[i].word << " (" << words[i].language << ")";
}

TEST(AnalysedForms, SecondSpellingsJoinTheirHeadword) {
  std::vector<lx::Headword> words = {
      word("problem", "substantiv", {{"fl_ubest", "problem", ""}}),
      word("gutt", "substantiv", {{"fl_best", "guttene", ""}}),
      word("pleie", "verb", {{"pret", "pleiet", ""}}),
  };
  words[0].gender = "n";
  words[1].gender = "m";
  const std::string readings =
      "^problemer/problem<n><nt><pl><ind>/problem<n><nt><pl><ind><compound-R>$\n"
      "^gutta/gutt<n><m><pl><def>$\n"
      "^gutten/gutt<n><nt><sg><def>$\n"  // the other gender group: left out
      "^pleide/pleie<vblex><pret>/pleie<adj><pp><pl>$\n"
      "^pleiet/pleie<vblex><pret>$\n"  // known already
      "^Problemer/Problem<n><nt><pl><ind>$\n"  // capitalised: left out
      "^ukjent/*ukjent$\n"
      "^to ord/to<num>$ ^ord/ord<n><nt><sg><ind>$\n";
  const auto dir = std::filesystem::temp_directory_path() / "lumora-analysed-forms.txt";
  std::ofstream(dir) << readings;
  std::vector<lx::GeneratedForm> parsed;
  ASSERT_TRUE(lx::read_analyser_output(dir.string(), parsed));
  std::filesystem::remove(dir);
  const auto added = lx::add_analysed_forms("nob", parsed, [&](const std::string& l, const std::string& w,
                                                               const std::string& c) -> lx::Headword* {
    for (auto& h : words)
      if (h.language == l && h.word == w && h.word_class == c) return &h;
    return nullptr;
  });
  EXPECT_EQ(added, 3u);
  const auto has = [&](std::size_t i, const std::string& tag, const std::string& form) {
    for (const auto& f : words[i].forms)
      if (f.tag == tag && f.form == form) return true;
    return false;
  };
  EXPECT_TRUE(has(0, "fl_ubest", "problemer"));
  EXPECT_TRUE(has(1, "fl_best", "gutta"));
  EXPECT_FALSE(has(1, "ent_best", "gutten"));
  EXPECT_TRUE(has(2, "pret", "pleide"));
  EXPECT_EQ(words[2].forms.size(), 2u);
}

TEST(Synonyms, MeaningsGoToTheClassTheirSynonymsHave) {
  const std::map<std::string, std::set<std::string>> classes = {
      {"kjære", {"verb", "adjektiv", "substantiv"}}, {"elskling", {"substantiv"}}, {"skatt", {"substantiv"}},
      {"elsket", {"adjektiv"}},  {"kjær", {"adjektiv"}},   {"hjem", {"substantiv", "adverb"}},
      {"bolig", {"substantiv"}}, {"hus", {"substantiv"}}};
  const lx::ClassesOf of = [&](const std::string& w) -> const std::set<std::string>* {
    auto it = classes.find(w);
    return it == classes.end() ? nullptr : &it->second;
  };
  const std::vector<std::vector<std::string>> kjaere = {{"elskling", "skatt", "gutten min"}, {"elsket", "kjær", "skatt"}};
  using V = std::vector<std::string>;
  EXPECT_EQ(lx::class_synonyms("kjære", "verb", kjaere, of, 8), V{});
  EXPECT_EQ(lx::class_synonyms("kjære", "substantiv", kjaere, of, 8), (V{"elskling", "skatt", "gutten min"}));
  // "skatt" is known only as a noun, so the adjective meaning loses it.
  EXPECT_EQ(lx::class_synonyms("kjære", "adjektiv", kjaere, of, 8), (V{"elsket", "kjær"}));
  // A word of one content class takes meanings no synonym tells about; brackets and long
  // phrases are left out; the limit holds.
  const std::vector<std::vector<std::string>> hus = {{"bolig", "hjem", "tak over hodet", "kåk (muntlig)"}, {"ukjent"}};
  EXPECT_EQ(lx::class_synonyms("hus", "substantiv", hus, of, 8), (V{"bolig", "hjem", "ukjent"}));
  EXPECT_EQ(lx::class_synonyms("hus", "substantiv", hus, of, 1), (V{"bolig"}));
  EXPECT_EQ(lx::class_synonyms("hus", "preposisjon", hus, of, 8), V{});
}

TEST(Definitions, CompoundPartsAndComposedText) {
  const std::set<std::pair<std::string, std::string>> heads = {
      {"hus", "substantiv"}, {"vegg", "substantiv"}, {"skole", "substantiv"}, {"sekk", "substantiv"},
      {"kjøre", "verb"},     {"barn", "substantiv"}, {"hage", "substantiv"},  {"ark", "substantiv"},
      {"ring", "substantiv"}, {"skolere", "verb"}, {"rik", "adjektiv"}, {"rike", "substantiv"},
      {"politiker", "substantiv"}, {"tre", "substantiv"}, {"slag", "substantiv"}, {"lag", "substantiv"},
      {"for", "substantiv"}, {"gift", "substantiv"}, {"stue", "substantiv"}, {"skap", "substantiv"},
      {"djerv", "adjektiv"}, {"kjøle", "verb"}, {"klær", "substantiv"}, {"bok", "substantiv"},
      {"sykehus", "substantiv"}, {"syke", "substantiv"}, {"eier", "substantiv"}, {"huseier", "substantiv"},
      {"buss", "substantiv"}, {"topp", "substantiv"}, {"stopp", "substantiv"}, {"slutt", "substantiv"},
      {"tegn", "substantiv"}, {"vase", "substantiv"}, {"verk", "substantiv"}, {"ror", "substantiv"},
      {"kar", "substantiv"}, {"skar", "substantiv"}, {"gen", "substantiv"}, {"etiker", "substantiv"},
      {"venn", "substantiv"}, {"død", "substantiv"}, {"dom", "substantiv"}, {"hellig", "adjektiv"},
      {"lave", "verb"}, {"stå", "verb"}, {"ende", "substantiv"}, {"kaffe", "substantiv"},
      {"bar", "substantiv"}, {"bar", "adjektiv"}, {"bruk", "substantiv"}, {"håp", "substantiv"},
      {"løs", "adjektiv"}, {"tanke", "substantiv"}, {"luft", "substantiv"}, {"peiling", "substantiv"},
      {"presse", "substantiv"}, {"press", "substantiv"}, {"folk", "substantiv"}};
  const std::set<std::string> neuter = {"rike", "hus", "tre", "lag", "slag", "tegn", "verk"};
  // The English glosses: "busstopp" is a bus stop, "genetiker" a geneticist.
  const std::map<std::string, std::set<std::string>> glosses = {
      {"busstopp", {"bus", "stop"}}, {"stopp", {"stop"}}, {"topp", {"top"}},
      {"genetiker", {"geneticist"}}, {"etiker", {"ethicist"}}, {"husvegg", {"wall"}}, {"vegg", {"wall"}}};
  std::string current;  // the word being split
  lx::CompoundLexicon lex;
  lex.is_headword = [&](const std::string& w, const std::string& c) { return heads.count({w, c}) > 0; };
  lex.is_verb = [&](const std::string& w) { return heads.count({w, "verb"}) > 0; };
  lex.is_neuter_noun = [&](const std::string& w) { return neuter.count(w) > 0; };
  lex.is_word = [&](const std::string& w, const std::string& c) { return heads.count({w, c}) || w == "speiling"; };
  lex.head_rank = [](const std::string& w) { return w == "press" ? std::int64_t{100} : std::int64_t{1000}; };
  lex.gloss_match = [&](const std::string& tail) {
    auto w = glosses.find(tail), whole = glosses.find(current);
    if (w == glosses.end() || whole == glosses.end()) return 0;
    for (const auto& g : w->second)
      if (whole->second.count(g)) return 1;
    return -1;
  };
  struct Case {
    std::string word, cls, head, tail;
  } cases[] = {
      {"husvegg", "substantiv", "hus", "vegg"},
      {"skolesekk", "substantiv", "skole", "sekk"},
      {"barnehage", "substantiv", "barn", "hage"},  // joined by "e"
      {"skolering", "substantiv", "", ""},          // of the verb «skolere», not «skole» and «ring»
      {"lavering", "substantiv", "", ""},           // a noun in -ering is no ring
      {"stående", "substantiv", "", ""},            // the participle of «stå»
      {"rikspolitiker", "substantiv", "rike", "politiker"},  // the joining "s" after «rike», not «rik»
      {"vassverk", "substantiv", "", ""},           // «vase» is no neuter noun: no joining "s"
      {"kjøreskole", "substantiv", "kjøre", "skole"},
      {"sykehuseier", "substantiv", "sykehus", "eier"},  // «syke» + «huseier» says the same
      {"treslag", "substantiv", "", ""},            // «tre» + «slag» or «tre» + «lag»: unsure
      {"rorskar", "substantiv", "", ""},            // «ror» + «skar» or «ror» + «kar»
      {"busstopp", "substantiv", "buss", "stopp"},  // three s written as two; the gloss decides
      {"sluttegn", "substantiv", "slutt", "tegn"},
      {"genetiker", "substantiv", "", ""},          // the gloss is no kind of «etiker»
      {"luftspeiling", "substantiv", "", ""},       // «speiling» is a word too, though too rare to offer
      {"pressefolk", "substantiv", "presse", "folk"},  // a noun as written: not «press» + "e"
      {"forgift", "substantiv", "", ""},            // "for" begins derivations: no split
      {"forstue", "substantiv", "", ""},
      {"bokskap", "substantiv", "", ""},            // "-skap" mostly ends derivations ("vennskap")
      {"vennskap", "substantiv", "", ""},
      {"djervskap", "substantiv", "", ""},
      {"helligdom", "substantiv", "", ""},          // "-dom" likewise
      {"dødsdom", "substantiv", "død", "dom"},      // unless a joining letter shows a compound
      {"kaffebar", "substantiv", "kaffe", "bar"},   // a bar after a noun
      {"brukbar", "adjektiv", "", ""},              // but an adjective in -bar is a derivation
      {"tankeløs", "adjektiv", "", ""},            // "-løs" is "without", not "loose"
      {"husvegg", "verb", "", ""},                  // the last part must share the class
      {"markvegg", "substantiv", "", ""},           // "mark" is no headword
      {"hus", "substantiv", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word + " " + c.cls);
    current = c.word;
    const auto parts = lx::compound_parts(c.word, c.cls, lex);
    ASSERT_EQ(parts.has_value(), !c.head.empty());
    if (parts) {
      EXPECT_EQ(parts->head, c.head);
      EXPECT_EQ(parts->tail, c.tail);
    }
  }

  // Of two first parts before the same last part, the more used: «lam» + "e", not «lamme».
  lx::CompoundLexicon ranked = lex;
  const std::map<std::string, std::int64_t> ranks = {{"lam", 4700}, {"lamme", 17400}, {"kjøtt", 900}};
  ranked.is_headword = [&](const std::string& w, const std::string& c) {
    return ranks.count(w) > 0 && (w != "lamme" || c == "verb");
  };
  ranked.is_word = ranked.is_headword;
  ranked.head_rank = [&](const std::string& w) { return ranks.at(w); };
  current.clear();
  auto lamb = lx::compound_parts("lammekjøtt", "substantiv", ranked);
  ASSERT_TRUE(lamb.has_value());
  EXPECT_EQ(lamb->head, "lam");
  // A loan word whose English gloss spells it on past the first part is not split.
  lx::CompoundLexicon loan = lex;
  loan.is_headword = [](const std::string& w, const std::string&) { return w == "zoo" || w == "logisk"; };
  loan.cognate_prefix = 7;  // "zoologi" of "zoological"
  EXPECT_FALSE(lx::compound_parts("zoologisk", "adjektiv", loan).has_value());
  loan.cognate_prefix = 3;
  EXPECT_TRUE(lx::compound_parts("zoologisk", "adjektiv", loan).has_value());

  lx::ArticleFacts f;
  f.word_class = "substantiv";
  f.gender = "hankjønn";
  EXPECT_EQ(lx::compose_definition(f), std::string("1. substantiv, hankjønn. ") + lx::kNoExplanation);
  f.parts = lx::CompoundParts{"hus", "vegg"};
  f.english = {"house wall"};
  f.synonyms = {"yttervegg"};
  f.other_label = "Nynorsk";
  f.other_forms = {"husvegg"};
  EXPECT_EQ(lx::compose_definition(f),
            "1. substantiv, hankjønn. Sammensatt av «hus» og «vegg». Engelsk: "
            "house wall. Liknende ord: yttervegg. Nynorsk: husvegg.");
}

TEST(MeantReadings, TheReadingPupilsMeanTakesASharedSpelling) {
  const std::vector<lx::Headword> words = {
      word("kunne", "verb", {{"pres", "kan", ""}}),           // 0
      word("kan", "substantiv"),                              // 1
      word("elske", "verb", {{"pres", "elsker", ""}}),        // 2
      word("elsker", "substantiv"),                           // 3
      word("på", "preposisjon"),                              // 4
      word("på", "adverb"),                                   // 5
      word("glad", "adjektiv"),                               // 6
      word("glad", "adverb"),                                 // 7
      word("lære", "verb", {{"pres", "lærer", ""}}),          // 8
      word("lærer", "substantiv"),                            // 9
      word("fly", "substantiv"),                              // 10
      word("fly", "verb"),                                    // 11
  };
  lx::MeantReadings m;
  m.add_gold("nob", "på", "på", "preposisjon");
  m.add_gold("nob", "kan", "kunne", "verb");
  m.add_written("nob", "glad", "adjektiv");
  m.add_written("nob", "lære", "verb");
  m.add_written("nob", "lærer", "substantiv");
  m.add_written("nob", "fly", "substantiv");
  m.add_written("nob", "fly", "verb");
  using V = std::vector<std::size_t>;
  struct Case {
    std::string form;
    V candidates, takers;
  } cases[] = {
      {"kan", {0, 1}, {0}},            // the gold list speaks
      {"på", {4, 5}, {4}},
      {"glad", {6, 7}, {6}},           // only one reading is written
      {"elsker", {2, 3}, {2}},         // the verb before the agent noun spelt alike
      {"lærer", {8, 9}, {8, 9}},       // both written: shared
      {"fly", {10, 11}, {10, 11}},
      {"kunne", {0}, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(m.takers(words, "nob", c.form, c.candidates), c.takers) << c.form;
  // The gold list of one standard says nothing of the other.
  EXPECT_EQ(m.takers(words, "nno", "på", {4, 5}), (V{4, 5}));
}

TEST(Pronouns, ObjectFormsBelongToTheirPronoun) {
  std::vector<lx::Headword> words = {
      word("jeg", "pronomen", {{"", "meg", "objektsform"}}),
      word("han", "pronomen"),
      word("seg", "pronomen", {{"", "meg", "objektsform"}, {"", "seg", "objektsform"}}),
      word("ho", "pronomen", {}, "nno"),
      word("ham", "substantiv"),
  };
  EXPECT_EQ(lx::add_pronoun_forms(words), 3u);
  const auto forms = [&](std::size_t i) {
    std::vector<std::string> out;
    for (const auto& f : words[i].forms) out.push_back(f.tag + ":" + f.form);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(forms(0), (V{"subj:jeg", "obj:meg"}));
  EXPECT_EQ(forms(1), (V{"subj:han", "obj:ham"}));
  EXPECT_EQ(forms(2), (V{":seg"}));
  EXPECT_EQ(forms(3), (V{"subj:ho", "obj:henne"}));
  EXPECT_EQ(forms(4), V{});
}

TEST(Capitals, OnlyWordsWrittenInCapitalsCount) {
  for (const char* w : {"VI", "I", "MEG", "ÆØÅ"}) EXPECT_TRUE(lx::written_in_capitals(w)) << w;
  for (const char* w : {"vi", "Vi", "i", "", "123", "NRKs"}) EXPECT_FALSE(lx::written_in_capitals(w)) << w;
}

TEST(Junk, ListedReadingsImperativeNounsAndWrongLinksGo) {
  const auto dir = std::filesystem::temp_directory_path() / "lumora-junk-lists";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "readings.tsv") << "word\tword_class\twhy\ns\tadverb\tbokstav\nfelles\tadverb\tadjektiv\n"
                                         "hopp\tsubstantiv\ter skrevet\n";
  std::ofstream(dir / "readings_more.tsv") << "word\tword_class\twhy\nsittende\tadverb\tadjektiv\n";
  std::ofstream(dir / "links.tsv") << "form\theadword\tword_class\twhy\nTvers\ttv\tsubstantiv\tadverbet\n";
  std::ofstream(dir / "notes.tsv") << "word\tword_class\nhus\tsubstantiv\n";  // neither kind: ignored
  const auto lists = lx::read_drop_lists(dir.string());
  std::filesystem::remove_all(dir);

  std::vector<lx::Headword> words = {
      word("s", "adverb"),                                                 // listed: goes
      word("felles", "adverb"),                                            // listed: goes
      word("felles", "adjektiv"),                                          // the other class stays
      word("felles", "adverb", {}, "nno"),                                 // the list is Bokmål: stays
      word("sittende", "adverb"),                                          // second list: goes
      word("hopp", "substantiv"),                                          // listed but written: stays
      word("hilse", "verb", {{"", "hils", "imperativ"}}),                  // written verb
      word("hils", "substantiv"),                                          // no gender, its imperative: goes
      word("kaste", "verb", {{"imp", "kast", ""}}),                        // written verb
      word("kast", "substantiv"),                                          // a gender below: stays
      word("sikksakke", "verb", {{"", "sikksakk", "imperativ"}}),          // verb not written
      word("sikksakk", "substantiv"),                                      // so the noun stays
      word("tv", "substantiv", {{"ent_best", "tv-en", ""}, {"", "tvers", "genitiv"}}),
      word("tvers", "adverb", {{"", "tvers", ""}}),                        // only tv loses the link
  };
  words[9].gender = "n";
  const std::set<std::string> written = {"nob\thopp\tsubstantiv", "nob\thilse\tverb", "nob\tkaste\tverb"};
  const auto keep = lx::keep_readings(words, lists, written);
  const std::vector<bool> expected = {false, false, true, true, false, true, true,
                                      false, true,  true, true, true,  true, true};
  ASSERT_EQ(keep.size(), expected.size());
  for (std::size_t i = 0; i < keep.size(); ++i)
    EXPECT_EQ(keep[i], expected[i]) << words[i].word << " " << words[i].word_class << " " << words[i].language;

  EXPECT_EQ(lx::drop_links(words, lists), 1u);
  ASSERT_EQ(words[12].forms.size(), 1u);
  EXPECT_EQ(words[12].forms[0].form, "tv-en");
  EXPECT_EQ(words[13].forms.size(), 1u);
}

}  // namespace
