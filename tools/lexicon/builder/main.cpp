// lumora-lexicon-build: assembles resources/lumora_seed.db from the open Norwegian data
// (generator dumps, word lists, thesauri, dictd dictionaries, the frequency list) and the
// project's written content. The same inputs always give the same file.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analyses.h"
#include "bilingual.h"
#include "definitions.h"
#include "forms.h"
#include "junk.h"
#include "proper_nouns.h"
#include "readings.h"
#include "db/schema.h"
#include "core/json_writer.h"
#include "core/unicode.h"
#include "model.h"
#include "sources.h"
#include "spellcheck/spelling_branch.h"
#include "spellcheck/text.h"

namespace lx = lumora::lexicon;
using lx::Headword;

namespace {

struct Options {
  std::map<std::string, std::string> paths;
  std::string get(const std::string& k) const {
    auto it = paths.find(k);
    return it == paths.end() ? std::string() : it->second;
  }
};

std::string lower(const std::string& s) { return lumora::unicode::to_lower(s); }

// The stored key is the first sound-key variant; a word that gives none (only white space or
// marks) keeps its upper-cased spelling, so no key is empty.
std::string sound_key(const std::string& word) {
  auto key = lumora::spellcheck::main_phonetic_key(word);
  return key.empty() ? lumora::unicode::to_upper(word) : key;
}

int tag_order(const std::string& tag) {
  static const char* order[] = {"ent_ubest", "ent_best", "fl_ubest", "fl_best", "gen",  "pos_m_f",
                                "pos_n",     "pos_fl",   "komp",     "sup",     "inf",  "pres",
                                "pret",      "perf",     "imp",      "subj",    "obj",  "grunnform"};
  for (int i = 0; i < 18; ++i)
    if (tag == order[i]) return i;
  return 99;
}

const char* gender_name(const std::string& g) {
  if (g == "m") return "hankjønn";
  if (g == "f") return "hunkjønn";
  if (g == "n") return "intetkjønn";
  return nullptr;
}

std::string tag_description(const std::string& tag, const std::string& what) {
  if (tag.empty()) return what;
  static const std::map<std::string, std::string> d{
      {"ent_ubest", "ubestemt form entall"}, {"ent_best", "bestemt form entall"},
      {"fl_ubest", "ubestemt form flertall"}, {"fl_best", "bestemt form flertall"},
      {"pos_m_f", "grunnform"}, {"pos_n", "intetkjønnsform"},
      {"pos_fl", "flertallsform og bestemt form"}, {"komp", "komparativ"},
      {"sup", "superlativ"}, {"inf", "infinitiv"}, {"pres", "presens"},
      {"pret", "preteritum"}, {"perf", "perfektum partisipp"}, {"imp", "imperativ"},
      {"gen", "genitiv"}, {"subj", "subjektsform"}, {"obj", "objektsform"}, {"grunnform", "form"}};
  auto it = d.find(tag);
  return it == d.end() ? tag : it->second;
}

// Evidence weight of a word class when one spelling is a form of several headwords: function
// words and verbs take the larger share of a form's count.
double class_weight(const std::string& cls) {
  if (cls == "verb") return 4;
  if (cls == "substantiv" || cls == "adjektiv") return 2;
  if (cls == "egennavn" || cls == "forkortelse") return 1;
  return 50;
}

int unranked_order(const std::string& cls) {
  if (cls == "substantiv" || cls == "verb" || cls == "adjektiv") return 0;
  if (cls == "egennavn" || cls == "forkortelse") return 2;
  if (cls == "oppslagsord") return 3;
  return 1;
}

std::string english_pos_class(const std::string& pos) {
  if (pos == "n") return "substantiv";
  if (pos == "v") return "verb";
  if (pos == "adj") return "adjektiv";
  if (pos == "adv") return "adverb";
  if (pos == "pn") return "egennavn";
  if (pos == "prep") return "preposisjon";
  if (pos == "pron") return "pronomen";
  if (pos == "conj") return "konjunksjon";
  if (pos == "interj") return "interjeksjon";
  if (pos == "det") return "determinativ";
  if (pos == "num") return "tallord";
  return "";
}

bool class_matches(const std::string& english_class, const std::string& cls) {
  if (english_class == cls) return true;
  return english_class == "konjunksjon" && cls == "subjunksjon";
}

std::string article(const std::string& lang, const std::string& gender) {
  if (lang == "nno") return gender == "n" ? "eit" : gender == "f" ? "ei" : "ein";
  return gender == "n" ? "et" : "en";
}

// The form as the table shows it: nouns with their article, verbs with their marker.
std::string display_form(const Headword& h, const lx::TaggedForm& f) {
  if (f.tag == "ent_ubest") return article(h.language, h.gender) + " " + f.form;
  if (f.tag == "inf") return "å " + f.form;
  if (f.tag == "perf") return "har " + f.form;
  return f.form;
}

std::string json_list(const std::vector<std::string>& items) {
  lumora::JsonWriter w;
  w.string_list(items);
  return w.take();
}

std::string join(const std::vector<std::string>& items, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

std::string unescape_lines(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

class Lexicon {
 public:
  std::vector<Headword> words;
  std::map<std::string, std::size_t> index;  // language \t word \t class

  static std::string key(const std::string& lang, const std::string& word, const std::string& cls) {
    return lang + '\t' + word + '\t' + cls;
  }

  Headword& get(const std::string& lang, const std::string& word, const std::string& cls) {
    auto k = key(lang, word, cls);
    auto it = index.find(k);
    if (it != index.end()) return words[it->second];
    index.emplace(k, words.size());
    Headword h;
    h.word = word;
    h.language = lang;
    h.word_class = cls;
    words.push_back(std::move(h));
    return words.back();
  }

  Headword* find(const std::string& lang, const std::string& word, const std::string& cls) {
    auto it = index.find(key(lang, word, cls));
    return it == index.end() ? nullptr : &words[it->second];
  }
};

// Turns generated forms into headwords of one written standard.
void add_generated(Lexicon& lex, const std::string& lang, const std::vector<lx::GeneratedForm>& gen,
                   const std::map<std::string, std::uint64_t>& form_count) {
  // A noun listed with common gender (m, f) and with neuter keeps the group whose forms are
  // used more (by the frequency list); the other group's forms stay known spellings without a
  // table row. Within common gender, masculine comes before feminine, as in the dictionaries.
  struct Groups {
    std::set<std::string> genders;
    std::set<std::string> common_forms, neuter_forms;
    std::uint64_t common = 0, neuter = 0;
  };
  std::map<std::string, Groups> nouns;
  for (const auto& g : gen) {
    if (g.word_class != "substantiv" || g.gender.empty()) continue;
    auto& n = nouns[g.lemma];
    n.genders.insert(g.gender);
    (g.gender == "n" ? n.neuter_forms : n.common_forms).insert(lower(g.form));
  }
  // Only the forms that tell the groups apart count ("faren" against "faret", not "far").
  auto count_of = [&](const std::string& f) {
    auto it = form_count.find(f);
    return it == form_count.end() ? std::uint64_t{0} : it->second;
  };
  for (auto& [lemma, n] : nouns) {
    for (const auto& f : n.common_forms)
      if (!n.neuter_forms.count(f)) n.common += count_of(f);
    for (const auto& f : n.neuter_forms)
      if (!n.common_forms.count(f)) n.neuter += count_of(f);
  }
  for (const auto& g : gen) {
    Headword& h = lex.get(lang, g.lemma, g.word_class);
    std::string tag = g.tag, what = g.what;
    if (g.word_class == "substantiv") {
      const auto& n = nouns[g.lemma];
      bool has_common = n.genders.count("m") || n.genders.count("f");
      bool neuter = n.genders.count("n") && (!has_common || n.neuter > n.common);
      std::string chosen = neuter ? "n" : n.genders.count("m") ? "m" : n.genders.count("f") ? "f" : "";
      h.gender = chosen;
      bool fits = g.gender.empty() || (neuter ? g.gender == "n" : g.gender != "n");
      if (!fits && !tag.empty()) {
        what = tag_description(tag, "");
        tag.clear();
      }
    }
    // A name listed both as a place or first name and as something else ("Paris" the surname)
    // is taken as the place or first name, the reading people look up.
    const auto looked_up = [](const std::string& k) { return k == "top" || k == "ant"; };
    if (!g.name_kind.empty() && (h.name_kind.empty() || (looked_up(g.name_kind) && !looked_up(h.name_kind))))
      h.name_kind = g.name_kind;
    // Words without inflection keep no table rows; lookups make the "grunnform" row.
    if (tag == "grunnform" && g.form == g.lemma) continue;
    bool dup = false;
    for (const auto& f : h.forms) dup = dup || (f.tag == tag && f.form == g.form);
    if (!dup) h.forms.push_back({tag, g.form, what});
  }
  for (auto& h : lex.words) {
    if (h.language != lang) continue;
    std::stable_sort(h.forms.begin(), h.forms.end(), [](const auto& a, const auto& b) {
      return tag_order(a.tag) < tag_order(b.tag);
    });
  }
}

// Words of the standard word list that the generators lack join as headwords where the
// analyser reads them: as a lemma of their own ("detaljert", an adjective, with the forms the
// analyser reads as its forms), or as a compound of two headwords ("opposisjonsrolle" of
// «opposisjon» and «rolle»), whose last part gives class, gender and paradigm; the compound
// keeps only the forms the word list has. Only a base form starts a headword, so an inflected
// spelling ("behandlingssystemers") never stands as one; words the analyser cannot read stay
// out.
std::size_t add_listed_words(Lexicon& lex, const std::string& lang, const std::set<std::string>& list,
                             const std::string& analyses) {
  std::unordered_set<std::string> known;
  for (const Headword& h : lex.words) {
    if (h.language != lang) continue;
    known.insert(h.word);
    for (const auto& f : h.forms) known.insert(f.form);
  }
  const auto base_tag = [](const std::string& cls) {
    return cls == "substantiv" ? "ent_ubest" : cls == "verb" ? "inf" : cls == "adjektiv" ? "pos_m_f" : "";
  };
  const auto content = [](const std::string& cls) { return cls == "substantiv" || cls == "verb" || cls == "adjektiv"; };
  std::unordered_map<std::string, std::vector<lx::WordReading>> readings;
  lx::read_word_readings(analyses, readings);
  // Lemmas of their own that the generators lack: their other spellings are read in a second pass.
  std::unordered_set<std::string> own;
  for (const auto& w : list) {
    if (known.count(w)) continue;
    auto it = readings.find(w);
    if (it == readings.end()) continue;
    for (const auto& r : it->second)
      if (r.head.empty() && content(r.last.word_class) && r.last.tag == base_tag(r.last.word_class)) own.insert(w);
  }
  std::unordered_map<std::string, std::vector<lx::WordReading>> own_forms;
  lx::read_word_readings(analyses, own_forms, own);
  std::size_t added = 0;
  for (const auto& w : list) {
    if (known.count(w)) continue;
    auto it = readings.find(w);
    if (it == readings.end()) continue;
    // A spelling the analyser also reads as an inflected form of another split is that form
    // ("topplatens", the genitive of «topplate», is no «topp» + «latens»); one it splits in
    // two ways as base forms keeps no parts ("sluttegn": «slut» or «slutt»).
    std::set<std::pair<std::string, std::string>> splits, inflected;
    for (const auto& r : it->second) {
      if (!content(r.last.word_class)) continue;
      auto& into = r.last.tag == base_tag(r.last.word_class) ? splits : inflected;
      into.emplace(r.head, r.last.lemma);
    }
    bool form_of_other = false;
    for (const auto& x : inflected) form_of_other = form_of_other || !splits.count(x);
    if (form_of_other && !splits.empty()) continue;
    for (const auto& r : it->second) {
      const std::string& cls = r.last.word_class;
      if (!content(cls) || r.last.tag != base_tag(cls) || lex.find(lang, w, cls)) continue;
      Headword h;
      h.word = w;
      h.language = lang;
      h.word_class = cls;
      if (r.head.empty()) {
        h.gender = r.last.gender;
      } else {
        const Headword* tail = lex.find(lang, r.last.lemma, cls);
        const bool head_known = lex.find(lang, r.head, "substantiv") || lex.find(lang, r.head, "verb") ||
                                lex.find(lang, r.head, "adjektiv");
        const auto whole = lumora::unicode::decode(w), last = lumora::unicode::decode(r.last.lemma);
        // Short last parts are where the analyser's splits go wrong ("justitiarius" + "ens").
        if (!tail || !head_known || lumora::unicode::length(r.head) < 3 || last.size() < 4 || whole.size() <= last.size() ||
            whole.substr(whole.size() - last.size()) != last)
          continue;
        const std::string head_surface = lumora::unicode::encode(std::u32string_view(whole).substr(0, whole.size() - last.size()));
        h.gender = tail->gender;
        h.see_also = tail->word;
        h.compound_head = r.head;
        h.split_unsure = splits.size() > 1;
        for (const auto& f : tail->forms) {
          const std::string form = head_surface + f.form;
          if (f.tag.empty() || !list.count(form)) continue;
          h.forms.push_back({f.tag, form, ""});
        }
      }
      lex.index.emplace(Lexicon::key(lang, w, cls), lex.words.size());
      lex.words.push_back(std::move(h));
      ++added;
      break;
    }
  }
  // The forms of the new lemmas of their own.
  std::vector<lx::GeneratedForm> forms;
  for (auto& [spelling, rs] : own_forms)
    for (auto& r : rs)
      if (r.head.empty() && own.count(r.last.lemma)) forms.push_back(r.last);
  lx::add_analysed_forms(lang, forms, [&](const std::string& l, const std::string& word, const std::string& c) {
    return own.count(word) ? lex.find(l, word, c) : nullptr;
  });
  return added;
}

struct Stats {
  std::map<std::string, std::size_t> counts;
};

// The share of a spelling's count that a Nynorsk headword spelt and classed like a Bokmål one
// takes (see share_frequency).
constexpr double kTwinShare = 0.8;

// A part that only the letters suggest, without a written article, must be at least this used
// (the written articles cover the most used words, and spellings that English shares, "van",
// "grand", rank high without being Norwegian words in use).
constexpr std::int64_t kUnwrittenPartRank = 2500;

// Everything the phases below hand on to each other, in the order they make it.
struct BuildState {
  Options opt;
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  std::vector<lx::FrequencyEntry> freq;
  std::map<std::string, std::uint64_t> form_count;
  Lexicon lex;
  std::map<std::string, std::set<std::string>> word_lists;
  std::vector<lx::EnglishEntry> english;
  std::vector<std::pair<std::string, std::string>> nn_nb;
  std::vector<lx::TsvRow> articles;
  std::vector<lx::TsvRow> written_articles;
  std::vector<lx::TsvRow> bilingual_content;
  // Which reading of a shared spelling pupils mean (gold lists, written articles).
  lx::MeantReadings meant;
  // Per standard: every lower-case spelling of a headword's forms, and the ones that collect
  // the spelling's count.
  std::map<std::string, std::unordered_map<std::string, std::vector<std::size_t>>> by_form, counted;
  // Per standard and spelling: the readings pupils mean by it, which take the shares of the
  // other readings (a headword spelt so keeps its own share: prediction offers that spelling).
  std::map<std::string, std::unordered_map<std::string, std::vector<std::size_t>>> takers;
  std::vector<lx::BilingualRow> bilingual;
  Stats stats;

  void log(const char* what) const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "[%6.1fs] %s\n", ms / 1000.0, what);
  }
};

// Reads `--name value` pairs; false (with the message printed) when one is unknown or missing.
bool parse_options(int argc, char** argv, Options& opt) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k.rfind("--", 0) != 0) {
      std::fprintf(stderr, "ukjent argument: %s\n", argv[i]);
      return false;
    }
    opt.paths[k.substr(2)] = argv[i + 1];
  }
  const char* required[] = {"gen-nob", "gen-nno", "words-nob", "words-nno", "thes-nob", "thes-nno",
                            "eng-nor-dict", "eng-nor-index", "nno-nob-dict", "nno-nob-index",
                            "freq", "content", "out", "analyses-nob", "analyses-nno"};
  for (const char* r : required) {
    if (opt.get(r).empty()) {
      std::fprintf(stderr, "mangler --%s\n", r);
      return false;
    }
  }
  return true;
}

bool read_generators(BuildState& s) {
  s.freq = lx::read_frequency_list(s.opt.get("freq"));
  for (const auto& e : s.freq) s.form_count.emplace(e.form, e.count);
  for (std::string lang : {"nob", "nno"}) {
    std::vector<lx::GeneratedForm> gen;
    if (!lx::read_generator(s.opt.get("gen-" + lang), gen)) {
      std::fprintf(stderr, "kan ikke lese %s\n", s.opt.get("gen-" + lang).c_str());
      return false;
    }
    add_generated(s.lex, lang, gen, s.form_count);
  }
  s.log("generators read");
  return true;
}

// The analyser's readings of every spelling of the word lists and the frequency list add
// the forms a paradigm allows beside the generated one.
bool add_analysed(BuildState& s) {
  for (std::string lang : {"nob", "nno"}) {
    std::vector<lx::GeneratedForm> readings;
    if (!lx::read_analyser_output(s.opt.get("analyses-" + lang), readings)) {
      std::fprintf(stderr, "kan ikke lese %s\n", s.opt.get("analyses-" + lang).c_str());
      return false;
    }
    auto added = lx::add_analysed_forms(lang, readings, [&](const std::string& l, const std::string& w, const std::string& c) {
      return s.lex.find(l, w, c);
    });
    std::fprintf(stderr, "  analysed forms added %s: %zu\n", lang.c_str(), added);
  }
  std::fprintf(stderr, "  pronouns given their forms: %zu\n", lx::add_pronoun_forms(s.lex.words));
  for (auto& h : s.lex.words)
    std::stable_sort(h.forms.begin(), h.forms.end(), [](const auto& a, const auto& b) {
      return tag_order(a.tag) < tag_order(b.tag);
    });
  s.log("analysed forms added");
  return true;
}

// Where the gold list names a reading of another class than the one the data files a form
// under ("flere" of «mange» the determiner, not the adjective), the form joins that reading
// with its tag too.
void add_gold_forms(BuildState& s) {
  static const char* classes[] = {"substantiv", "verb", "adjektiv", "adverb", "pronomen", "determinativ",
                                  "preposisjon", "konjunksjon", "subjunksjon", "interjeksjon", "tallord"};
  std::size_t added = 0;
  for (const auto& g : s.meant.gold_readings()) {
    const std::string &lang = g[0], &form = g[1], &word = g[2], &cls = g[3];
    Headword* h = s.lex.find(lang, word, cls);
    if (!h || lower(h->word) == form) continue;
    bool has = false;
    for (const auto& f : h->forms) has = has || (!f.tag.empty() && lower(f.form) == form);
    if (has) continue;
    for (const char* other : classes) {
      if (other == cls) continue;
      const Headword* o = s.lex.find(lang, word, other);
      if (!o) continue;
      for (const auto& f : o->forms)
        if (!f.tag.empty() && lower(f.form) == form && !has) {
          h->forms.push_back(f);
          has = true;
          ++added;
        }
    }
  }
  std::fprintf(stderr, "  gold forms moved to their reading: %zu\n", added);
}

// Imperatives and the genitives of the frequency list become table rows, so that the lookup
// finds "vent" under «vente» and "verdens" under «verden»; they still collect no count of
// their own (see share_frequency), since they coincide with stems and names.
void tag_imperatives_and_genitives(BuildState& s) {
  std::size_t imp = 0, gen = 0;
  for (auto& h : s.lex.words) {
    std::set<std::string> tabled;
    for (const auto& f : h.forms)
      if (!f.tag.empty()) tabled.insert(f.form);
    for (auto& f : h.forms) {
      if (!f.tag.empty() || tabled.count(f.form)) continue;
      if (h.word_class == "verb" && f.what == "imperativ") {
        f.tag = "imp";
        tabled.insert(f.form);
        ++imp;
      } else if (h.word_class == "substantiv" && f.what == "genitiv" && s.form_count.count(lower(f.form))) {
        f.tag = "gen";
        tabled.insert(f.form);
        ++gen;
      }
    }
    std::stable_sort(h.forms.begin(), h.forms.end(), [](const auto& a, const auto& b) {
      return tag_order(a.tag) < tag_order(b.tag);
    });
  }
  std::fprintf(stderr, "  imperatives %zu and genitives %zu as table rows\n", imp, gen);
}

void add_compounds(BuildState& s) {
  s.word_lists["nob"] = lx::read_word_list(s.opt.get("words-nob"));
  s.word_lists["nno"] = lx::read_word_list(s.opt.get("words-nno"));
  for (std::string lang : {"nob", "nno"})
    std::fprintf(stderr, "  listed words added %s: %zu\n", lang.c_str(),
                 add_listed_words(s.lex, lang, s.word_lists[lang], s.opt.get("analyses-" + lang)));
  s.log("listed compounds added");
}

void read_sources(BuildState& s) {
  s.english = lx::read_english_norwegian(s.opt.get("eng-nor-dict"), s.opt.get("eng-nor-index"));
  s.nn_nb = lx::read_nynorsk_bokmal(s.opt.get("nno-nob-dict"), s.opt.get("nno-nob-index"));
  const std::string content = s.opt.get("content");
  s.articles = lx::read_tsv(content + "/articles.tsv");
  // The written articles of written/ (senses split by " | ") only fill headwords the data
  // has; a headword written twice keeps its first article.
  s.written_articles = lx::read_written_articles(content + "/written", "nob");
  for (auto& row : lx::read_written_articles(content + "/written/nn", "nno")) s.written_articles.push_back(std::move(row));
  for (const auto& row : s.written_articles) s.meant.add_written(row.at("language"), row.at("word"), row.at("word_class"));
  for (const auto& row : s.articles) s.meant.add_written(row.at("language"), row.at("word"), row.at("word_class"));
  for (std::string lang : {"nob", "nno"})
    if (!lx::read_gold_list(content + "/gold/" + lang + ".tsv", lang, s.meant))
      std::fprintf(stderr, "  gullisten %s mangler eller er tom\n", lang.c_str());
  s.bilingual_content = lx::read_tsv(content + "/bilingual.tsv");
  lx::append_written_bilingual(s.bilingual_content, content + "/bilingual");
  s.log("sources read");
}

// Written headwords that the data lacks join the lexicon first, so they are ranked and
// keyed like the others: the articles of articles.tsv and of the bands ("det" as a pronoun,
// where the data has only other classes).
void add_written_headwords(BuildState& s) {
  // A written article may be written under another base form that the data files as a form of
  // its headword (Nynorsk "kome" for «komme»): the article then goes to that headword.
  std::map<std::string, std::vector<std::size_t>> base_forms;  // lang \t form \t class
  for (std::size_t i = 0; i < s.lex.words.size(); ++i) {
    const Headword& h = s.lex.words[i];
    for (const auto& f : h.forms)
      if (f.tag == "inf" || f.tag == "ent_ubest" || f.tag == "pos_m_f")
        base_forms[h.language + "\t" + f.form + "\t" + h.word_class].push_back(i);
  }
  std::size_t added = 0, moved = 0;
  for (auto& row : s.written_articles) {
    const auto& lang = row.at("language");
    if (s.lex.find(lang, row.at("word"), row.at("word_class"))) continue;
    auto b = base_forms.find(lang + "\t" + row.at("word") + "\t" + row.at("word_class"));
    if (b != base_forms.end() && b->second.size() == 1) {
      row["word"] = s.lex.words[b->second.front()].word;
      s.meant.add_written(lang, row["word"], row.at("word_class"));
      ++moved;
      continue;
    }
    Headword& h = s.lex.get(lang, row.at("word"), row.at("word_class"));
    auto g = row.count("gender") ? row.at("gender") : "";
    if (!g.empty() && h.word_class == "substantiv") h.gender = g;
    ++added;
  }
  std::fprintf(stderr, "  written headwords the data lacks: %zu (and %zu written under another base form)\n", added,
               moved);
  for (const auto& row : s.articles) {
    const auto& lang = row.at("language");
    const auto& word = row.at("word");
    const auto& cls = row.at("word_class");
    if (word.empty() || (lang != "nob" && lang != "nno") || cls.empty()) continue;
    if (!s.lex.find(lang, word, cls))
      std::fprintf(stderr, "  skrevet oppslagsord uten treff i dataene: %s %s (%s)\n", lang.c_str(),
                   word.c_str(), cls.c_str());
    Headword& h = s.lex.get(lang, word, cls);
    auto g = row.count("gender") ? row.at("gender") : "";
    if (!g.empty()) h.gender = g;
  }
}

// Keeps the headwords whose flag is set, with the index rebuilt; returns how many went.
std::size_t keep_only(Lexicon& lex, const std::vector<bool>& keep) {
  Lexicon kept;
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < lex.words.size(); ++i) {
    if (!keep[i]) {
      ++dropped;
      continue;
    }
    const Headword& h = lex.words[i];
    kept.index.emplace(Lexicon::key(h.language, h.word, h.word_class), kept.words.size());
    kept.words.push_back(std::move(lex.words[i]));
  }
  lex = std::move(kept);
  return dropped;
}

// Proper nouns that only spell an ordinary word in capitals, and letter codes, go.
void clean_proper_nouns(BuildState& s) {
  std::set<std::string> listed(s.word_lists["nob"].begin(), s.word_lists["nob"].end());
  listed.insert(s.word_lists["nno"].begin(), s.word_lists["nno"].end());
  // The spellings frequent enough that a pupil typing one means the ordinary word.
  std::unordered_set<std::string> frequent;
  for (std::size_t i = 0; i < s.freq.size() && i < 5000; ++i) frequent.insert(s.freq[i].form);
  auto keep = lx::keep_proper_nouns(s.lex.words, listed, frequent);
  // Readings in capitals that no word list writes so go in every class: numerals ("VI",
  // "VII", "MI"), "I" as a determiner, one-letter names ("Å").
  for (std::size_t i = 0; i < s.lex.words.size(); ++i) {
    const Headword& h = s.lex.words[i];
    if (lx::written_in_capitals(h.word) && !listed.count(h.word)) keep[i] = false;
  }
  const std::size_t dropped = keep_only(s.lex, keep);
  std::fprintf(stderr, "  proper nouns dropped: %zu\n", dropped);
  s.log("proper nouns cleaned");
}

// Readings the content lists as junk, genderless nouns that only spell an imperative, and
// spellings filed under the wrong headword go before any count is shared out.
void drop_junk(BuildState& s) {
  const lx::DropLists lists = lx::read_drop_lists(s.opt.get("content") + "/dropped");
  std::set<std::string> written;
  for (const auto* rows : {&s.written_articles, &s.articles})
    for (const auto& row : *rows)
      written.insert(row.at("language") + "\t" + row.at("word") + "\t" + row.at("word_class"));
  const auto keep = lx::keep_readings(s.lex.words, lists, written);
  const std::size_t dropped = keep_only(s.lex, keep);
  const std::size_t links = lx::drop_links(s.lex.words, lists);
  std::fprintf(stderr, "  junk readings dropped: %zu, wrong links dropped: %zu\n", dropped, links);
}

// The lookup takes the most used of the headwords a spelling reaches, so the reading a
// spelling's count went to must not rank after the others it reaches: for the gold list's
// spellings always; for the 5,000 most frequent spellings where the reading is written and
// the other not, is a function word and the other not, is a verb and the other its agent noun
// ("elsker"). An imperative or a genitive is left to the lookup, which takes it after a
// headword spelt so that is among the 5,000 most used. Where two spellings ask for opposite orders of the same two
// headwords ("klart" for «klar», "klare" for «klare»), the more frequent spelling decides.
// The meant reading is then moved just above the other; a few passes settle chains.
void guard_meant_readings(BuildState& s) {
  Lexicon& lex = s.lex;
  struct Reach {
    std::size_t word;
    bool untabled;  // only as an imperative, a genitive or another form without a table row
  };
  std::map<std::string, std::unordered_map<std::string, std::vector<Reach>>> reach_of;
  for (std::size_t i = 0; i < lex.words.size(); ++i) {
    const Headword& h = lex.words[i];
    if (h.word_class == "oppslagsord") continue;
    std::map<std::string, bool> spellings{{lower(h.word), false}};
    for (const auto& f : h.forms) {
      auto [it, fresh] = spellings.emplace(lower(f.form), f.tag.empty());
      if (!fresh && !f.tag.empty()) it->second = false;
    }
    for (const auto& [sp, untabled] : spellings) reach_of[h.language][sp].push_back({i, untabled});
  }
  // (meant, other) -> the frequency position of the spelling that asks for it.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> wanted;
  // The spellings to look at, each with its position in the frequency list (the gold list's
  // spellings that the list lacks, such as most Nynorsk ones, after it, in the gold list's order).
  std::vector<std::pair<std::string, std::size_t>> spellings;
  std::unordered_map<std::string, std::size_t> position;
  for (std::size_t n = 0; n < s.freq.size(); ++n) position.emplace(s.freq[n].form, n);
  for (std::size_t n = 0; n < s.freq.size() && n < 5000; ++n) spellings.emplace_back(s.freq[n].form, n);
  std::size_t extra = s.freq.size();
  for (const auto& g : s.meant.gold_readings()) {
    auto p = position.find(g[1]);
    if (p == position.end()) spellings.emplace_back(g[1], extra++);
    else if (p->second >= 5000) spellings.emplace_back(g[1], p->second);
  }
  for (auto& [lang, m] : s.takers) {
    const auto& reach = reach_of[lang];
    for (const auto& [form, n] : spellings) {
      const bool gold = s.meant.has_gold(lang, form);
      if (!gold && n >= 5000) continue;
      auto t = m.find(form);
      auto r = reach.find(form);
      if (t == m.end() || t->second.empty() || r == reach.end() || r->second.size() < 2) continue;
      // The taker with the largest share, weighed as the rounds above weigh it.
      std::size_t meant = t->second.front();
      double best = -1;
      for (auto i : t->second) {
        const Headword& h = lex.words[i];
        const double x = class_weight(h.word_class) * (lower(h.word) == form ? 2.0 : 1.0) * (h.score + 1.0);
        if (x > best) best = x, meant = i;
      }
      const Headword& mh = lex.words[meant];
      if (gold && !s.meant.gold(lang, form, mh.word, mh.word_class)) continue;
      const bool mw = s.meant.written(lang, mh.word, mh.word_class);
      for (const auto& [i, untabled] : r->second) {
        if (i == meant) continue;
        const Headword& other = lex.words[i];
        if (untabled) continue;
        const bool needed =
            gold || lx::must_outrank(mh, mw, other, s.meant.written(lang, other.word, other.word_class), form);
        if (needed) wanted.emplace(std::make_pair(meant, i), n);
      }
    }
  }
  // The more frequent of two opposite wishes wins.
  std::vector<std::pair<std::size_t, std::size_t>> order;
  for (const auto& [pair, n] : wanted) {
    auto back = wanted.find({pair.second, pair.first});
    if (back != wanted.end() && back->second < n) continue;
    order.push_back(pair);
  }
  std::size_t raised = 0;
  for (int pass = 0; pass < 5; ++pass) {
    std::size_t changed = 0;
    for (const auto& [meant, other] : order) {
      Headword& mh = lex.words[meant];
      const Headword& oh = lex.words[other];
      if (oh.score < mh.score) continue;
      mh.score = oh.score * 1.0001 + 0.01;
      ++changed;
    }
    raised += changed;
    if (!changed) break;
  }
  std::fprintf(stderr, "  meant readings moved up: %zu (%zu orders asked for)\n", raised, order.size());
}

// Frequency: every headword collects the counts of its forms. A spelling shared by several
// headwords is shared out by class weight, a headword's own base form counting double, and
// by how used each headword already is: three rounds, each weighting by the last round's
// totals, so "gjør" goes to "gjøre" rather than to the rare "gjø". Imperatives (which
// coincide with stems, "ting", "mann") are known spellings but collect nothing.
// A name collects nothing of a spelling that is also an ordinary word or one of its table
// forms: "Liv" does not take the count of "liv". A genitive ("paris" of "pari") is shared.
void share_frequency(BuildState& s) {
  Lexicon& lex = s.lex;
  std::map<std::string, std::unordered_set<std::string>> common;
  for (std::string lang : {"nob", "nno"}) common[lang] = lx::common_spellings(lex.words, lang, true);
  for (std::size_t i = 0; i < lex.words.size(); ++i) {
    const Headword& h = lex.words[i];
    std::set<std::string> all, used;
    const bool name = lx::is_name_class(h.word_class);
    const auto& ordinary = common[h.language];
    all.insert(lower(h.word));
    if (!name || !ordinary.count(lower(h.word))) used.insert(lower(h.word));
    for (const auto& f : h.forms) {
      all.insert(lower(f.form));
      if ((f.what != "imperativ" || s.meant.gold(h.language, lower(f.form), h.word, h.word_class)) &&
          (!name || !ordinary.count(lower(f.form))))
        used.insert(lower(f.form));
    }
    for (const auto& sp : all) s.by_form[h.language][sp].push_back(i);
    for (const auto& sp : used) s.counted[h.language][sp].push_back(i);
  }
  // Where the gold list or the written articles tell which reading a shared spelling
  // means, that reading takes the shares of the others, except that of a headword spelt so.
  for (auto& [lang, m] : s.counted)
    for (auto& [form, cands] : m) s.takers[lang][form] = s.meant.takers(lex.words, lang, form, cands);
  std::vector<double> previous(lex.words.size(), 0.0);
  for (int round = 0; round < 3; ++round) {
    std::vector<double> next(lex.words.size(), 0.0);
    for (auto& [lang, m] : s.counted) {
      for (const auto& e : s.freq) {
        auto it = m.find(e.form);
        if (it == m.end()) continue;
        double total = 0;
        std::vector<double> w;
        for (auto i : it->second) {
          const Headword& h = lex.words[i];
          double x = class_weight(h.word_class) * (lower(h.word) == e.form ? 2.0 : 1.0);
          if (round > 0) x *= previous[i] + 1.0;
          w.push_back(x);
          total += x;
        }
        const auto& meant = s.takers[lang][e.form];
        if (meant.size() < it->second.size()) {
          // Where the gold list means an imperative ("vent", "hold"), a rare headword spelt
          // so keeps nothing either.
          const bool imperative = s.meant.has_gold(lang, e.form) &&
                                  std::any_of(meant.begin(), meant.end(), [&](std::size_t i) {
                                    for (const auto& f : lex.words[i].forms)
                                      if (f.what == "imperativ" && lower(f.form) == e.form) return true;
                                    return false;
                                  });
          double moved = 0, kept = 0;
          for (std::size_t j = 0; j < w.size(); ++j) {
            const std::size_t i = it->second[j];
            const bool taker = std::find(meant.begin(), meant.end(), i) != meant.end();
            if (taker) kept += w[j];
            else if (imperative || lower(lex.words[i].word) != e.form) moved += w[j], w[j] = 0;
          }
          for (std::size_t j = 0; j < w.size() && kept > 0; ++j)
            if (std::find(meant.begin(), meant.end(), it->second[j]) != meant.end()) w[j] += moved * w[j] / kept;
        }
        for (std::size_t j = 0; j < it->second.size(); ++j)
          next[it->second[j]] += static_cast<double>(e.count) * w[j] / total;
      }
    }
    previous = std::move(next);
  }
  for (std::size_t i = 0; i < lex.words.size(); ++i) lex.words[i].score = previous[i];
  // Evidence beyond the list: a word that is the last part of many compounds in the standard
  // word list is in common use. Each list word credits the headwords of its longest known
  // tail (head and tail of at least three letters), one point per list word.
  for (auto& [lang, m] : s.by_form) {
    for (const auto& w : s.word_lists[lang]) {
      auto cps = lumora::unicode::decode(lower(w));
      if (cps.size() < 6) continue;
      for (std::size_t cut = 3; cut + 3 <= cps.size(); ++cut) {
        auto it = m.find(lumora::unicode::encode(std::u32string_view(cps).substr(cut)));
        if (it == m.end()) continue;
        for (auto i : it->second) lex.words[i].score += 1.0;
        break;
      }
    }
  }
  for (auto& h : lex.words) h.own_score = h.score;
  // A Nynorsk word whose own spelling the (Bokmål) list lacks borrows most of its Bokmål
  // counterpart's count: the counterpart of its own class, or the counterpart's only class
  // ("dør" the noun lends nothing to a Nynorsk "dør" of another class).
  std::unordered_map<std::string, double> nob_best;
  std::unordered_map<std::string, int> nob_classes;
  for (const auto& h : lex.words)
    if (h.language == "nob" && h.word_class != "oppslagsord") {
      nob_best[h.word] = std::max(nob_best[h.word], h.score);
      ++nob_classes[h.word];
    }
  for (const auto& [nn, nb] : s.nn_nb) {
    auto it = nob_best.find(nb);
    if (it == nob_best.end()) continue;
    auto f = s.by_form["nno"].find(lower(nn));
    if (f == s.by_form["nno"].end()) continue;
    for (auto i : f->second) {
      Headword& h = lex.words[i];
      if (h.word != nn) continue;
      const Headword* same = lex.find("nob", nb, h.word_class);
      const double lent = same ? same->score : nob_classes[nb] == 1 ? it->second : 0.0;
      h.score = std::max(h.score, lent * 0.9);
    }
  }
  // A written Nynorsk article names its Bokmål headwords: it is used as much as they are
  // (the same class first, else any).
  for (const auto& row : s.written_articles) {
    if (row.at("language") != "nno" || !row.count("bokmal")) continue;
    Headword* h = lex.find("nno", row.at("word"), row.at("word_class"));
    if (!h) continue;
    double same = 0, any = 0;
    for (const auto& nb : lx::split_list(row.at("bokmal"), ",")) {
      auto it = nob_best.find(nb);
      if (it != nob_best.end()) any = std::max(any, it->second);
      if (const Headword* b = lex.find("nob", nb, h->word_class)) same = std::max(same, b->score);
    }
    h->score = std::max(h->score, 0.9 * (same > 0 ? same : any));
  }
  // The list is Bokmål text, so a spelling both standards share counts whole for each. A
  // Nynorsk twin of a Bokmål headword (same spelling, same class) takes a smaller share:
  // without a language the Bokmål reading is offered, and its twin should not push other
  // words out of the first suggestions.
  for (auto& h : lex.words)
    if (h.language == "nno" && lex.find("nob", h.word, h.word_class)) h.score *= kTwinShare;
  guard_meant_readings(s);
  s.log("frequency shared out");
}

// Frequent spellings that are forms but not headwords become "oppslagsord" rows, so that
// prediction can offer the form being written.
void add_frequent_forms(BuildState& s) {
  Lexicon& lex = s.lex;
  for (std::string lang : {"nob", "nno"}) {
    // Spellings compared exactly: a capitalised name ("Er") does not hide the form "er".
    std::set<std::string> headword_spellings;
    for (const auto& h : lex.words)
      if (h.language == lang) headword_spellings.insert(h.word);
    auto& m = s.by_form[lang];
    if (lang == "nno") {
      // The a-infinitive of every Nynorsk verb, so the other spelling of an infinitive is
      // found as a word of its own.
      std::vector<std::pair<std::string, std::string>> extra;
      for (const auto& h : lex.words) {
        if (h.language != "nno" || h.word_class != "verb") continue;
        for (const auto& f : h.forms)
          if (f.tag == "inf" && f.form != h.word) extra.emplace_back(f.form, h.word);
      }
      for (const auto& [form, base] : extra) {
        if (headword_spellings.count(form)) continue;
        Headword& o = lex.get(lang, form, "oppslagsord");
        o.see_also = "a-infinitiv av «" + base + "»";
        headword_spellings.insert(form);
      }
    }
    for (const auto& e : s.freq) {
      if (headword_spellings.count(e.form)) continue;
      auto it = m.find(e.form);
      if (it == m.end()) continue;
      // Up to three readings: the ones that took the spelling's count first, then the more
      // used headwords.
      std::vector<std::size_t> cands = it->second;
      std::set<std::size_t> takers;
      if (auto c = s.takers[lang].find(e.form); c != s.takers[lang].end()) takers.insert(c->second.begin(), c->second.end());
      std::stable_sort(cands.begin(), cands.end(), [&](auto a, auto b) {
        const bool ta = takers.count(a) > 0, tb = takers.count(b) > 0;
        if (ta != tb) return ta;
        return lex.words[a].score > lex.words[b].score;
      });
      std::vector<std::string> parts;
      for (auto i : cands) {
        const Headword& base = lex.words[i];
        std::set<std::string> descs;
        std::vector<std::string> ordered;
        for (const auto& f : base.forms) {
          if (lower(f.form) != e.form) continue;
          auto d = tag_description(f.tag, f.what);
          if (descs.insert(d).second) ordered.push_back(d);
        }
        if (ordered.empty()) continue;
        parts.push_back(join(ordered, " og ") + " av «" + base.word + "»");
        if (parts.size() == 3) break;
      }
      if (parts.empty()) continue;
      Headword& o = lex.get(lang, e.form, "oppslagsord");
      o.see_also = join(parts, "; ");
      o.score = static_cast<double>(e.count) * (lang == "nno" && lex.find("nob", e.form, "oppslagsord") ? kTwinShare : 1.0);
      headword_spellings.insert(e.form);
    }
  }
  s.log("frequent forms added");
}

// Ranks: by collected count; words the list lacks follow, by class, by whether the
// standard word list has them, then shorter before longer.
void rank_headwords(BuildState& s) {
  Lexicon& lex = s.lex;
  for (auto& h : lex.words) h.in_word_list = s.word_lists[h.language].count(h.word) > 0;
  std::vector<std::size_t> order(lex.words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
    const Headword& x = lex.words[a];
    const Headword& y = lex.words[b];
    bool xs = x.score > 0, ys = y.score > 0;
    if (xs != ys) return xs;
    if (xs) {
      if (x.score != y.score) return x.score > y.score;
    } else {
      int cx = unranked_order(x.word_class), cy = unranked_order(y.word_class);
      if (cx != cy) return cx < cy;
      if (x.in_word_list != y.in_word_list) return x.in_word_list;
      auto lx_ = lumora::unicode::length(x.word), ly = lumora::unicode::length(y.word);
      if (lx_ != ly) return lx_ < ly;
    }
    if (x.word != y.word) return x.word < y.word;
    if (x.language != y.language) return x.language < y.language;
    return x.word_class < y.word_class;
  });
  // Both standards share one scale; each standard counts its own positions.
  std::map<std::string, std::int64_t> next;
  for (auto i : order) lex.words[i].rank = ++next[lex.words[i].language];
  s.log("ranked");
}

// Written articles replace the composed ones; articles.tsv last, so it wins.
void apply_written_articles(BuildState& s) {
  const auto key = [](const lx::TsvRow& row) {
    return row.at("language") + "\t" + row.at("word") + "\t" + row.at("word_class");
  };
  std::set<std::string> seen;
  for (const auto& row : s.articles) seen.insert(key(row));
  std::vector<lx::TsvRow> merged;
  for (auto& row : s.written_articles) {
    if (!seen.insert(key(row)).second) continue;
    if (!s.lex.find(row.at("language"), row.at("word"), row.at("word_class"))) continue;
    merged.push_back(std::move(row));
  }
  merged.insert(merged.end(), s.articles.begin(), s.articles.end());
  s.articles = std::move(merged);
  for (const auto& row : s.articles) {
    Headword* h = s.lex.find(row.at("language"), row.at("word"), row.at("word_class"));
    if (!h) continue;
    auto def = unescape_lines(row.at("definition"));
    if (!def.empty()) h->definition = def;
    auto ex = lx::split_list(row.count("examples") ? row.at("examples") : "", " | ");
    if (!ex.empty()) h->examples = ex;
    auto sy = lx::split_list(row.count("synonyms") ? row.at("synonyms") : "", ",");
    // A Nynorsk article's Bokmål headwords come first: they mean the same, and the lookup
    // lists them as the other standard's words.
    if (row.count("bokmal")) {
      std::vector<std::string> with = lx::split_list(row.at("bokmal"), ",");
      std::erase(with, h->word);
      for (auto& x : sy)
        if (std::find(with.begin(), with.end(), x) == with.end()) with.push_back(x);
      sy = std::move(with);
    }
    if (!sy.empty()) h->synonyms = sy;
    if (row.count("dyslexia_note")) h->dyslexia_note = row.at("dyslexia_note");
    h->written = true;
  }
}

// Composed articles for the rest. Synonyms go to the word class their meaning was listed
// for; a compound names its parts and the first sense of its last part.
void compose_articles(BuildState& s) {
  Lexicon& lex = s.lex;
  // English glosses by Norwegian word, the other standard's spellings both ways.
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> english_of;
  for (const auto& e : s.english)
    for (const auto& n : e.norwegian) english_of[n].emplace_back(e.english, english_pos_class(e.pos));
  std::unordered_map<std::string, std::vector<std::string>> nno_of, nob_of;
  for (const auto& [nn, nb] : s.nn_nb) {
    if (nn == nb) continue;
    auto& a = nno_of[nb];
    if (std::find(a.begin(), a.end(), nn) == a.end()) a.push_back(nn);
    auto& b = nob_of[nn];
    if (std::find(b.begin(), b.end(), nb) == b.end()) b.push_back(nb);
  }
  apply_written_articles(s);
  std::map<std::string, std::unordered_map<std::string, std::set<std::string>>> classes_by_word;
  for (const auto& h : lex.words)
    if (!lx::is_name_class(h.word_class) && h.word_class != "oppslagsord")
      classes_by_word[h.language][h.word].insert(h.word_class);
  // The analyser's own classes for each content headword's spelling: a headword of a class
  // the analyser never gives the spelling ("stående" as a noun: a participle) gets no parts.
  std::map<std::string, std::unordered_map<std::string, std::unordered_set<std::string>>> whole_classes;
  for (std::string lang : {"nob", "nno"}) {
    std::unordered_set<std::string> spellings;
    for (const auto& h : lex.words)
      if (h.language == lang && h.compound_head.empty() && !h.written) spellings.insert(h.word);
    lx::read_whole_word_classes(s.opt.get("analyses-" + lang), spellings, whole_classes[lang]);
  }
  const auto whole_classes_agree = [&](const Headword& h) {
    const auto& m = whole_classes[h.language];
    auto it = m.find(h.word);
    return it == m.end() || it->second.count(h.word_class) > 0;
  };
  // Whether the English glosses of a word and of its last part share a word (1), share none
  // though both have some (-1), or cannot tell (0): "bus stop" shares "stop" with «stopp».
  const auto gloss_words = [&](const std::string& w, const std::string& cls) {
    static const std::set<std::string> empty{"a", "an", "the", "to", "of", "be", "in", "on", "for", "and", "or",
                                             "with", "at", "by", "up", "out", "off", "one", "someone", "something"};
    std::set<std::string> out;
    auto it = english_of.find(w);
    if (it == english_of.end()) return out;
    for (const auto& [en, c] : it->second) {
      if (!class_matches(c, cls)) continue;
      std::string t;
      for (char ch : en + " ") {
        if (std::isalpha(static_cast<unsigned char>(ch))) t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else {
          if (!t.empty() && !empty.count(t)) out.insert(t);
          t.clear();
        }
      }
    }
    return out;
  };
  const auto gloss_match = [&](const std::string& word, const std::string& tail, const std::string& cls) {
    const auto whole = gloss_words(word, cls), part = gloss_words(tail, cls);
    if (whole.empty() || part.empty()) return 0;
    for (const auto& p : part)
      for (const auto& w : whole) {
        const bool ends = p.size() >= 3 && w.size() > p.size() && w.compare(w.size() - p.size(), p.size(), p) == 0;
        if (w == p || ends || w == p + "s" || p == w + "s") return 1;
      }
    return -1;
  };
  std::map<std::string, std::map<std::string, std::vector<std::vector<std::string>>>> meanings;
  meanings["nob"] = lx::read_thesaurus_meanings(s.opt.get("thes-nob"));
  meanings["nno"] = lx::read_thesaurus_meanings(s.opt.get("thes-nno"));
  for (auto& h : lex.words) {
    if (h.word_class == "oppslagsord") {
      h.definition = h.see_also;
      continue;
    }
    const auto& classes = classes_by_word[h.language];
    const lx::ClassesOf classes_of = [&](const std::string& w) -> const std::set<std::string>* {
      auto it = classes.find(w);
      return it == classes.end() ? nullptr : &it->second;
    };
    if (h.synonyms.empty()) {
      const auto& thesaurus = meanings[h.language];
      auto th = thesaurus.find(h.word);
      if (th != thesaurus.end()) h.synonyms = lx::class_synonyms(h.word, h.word_class, th->second, classes_of, 8);
    }
    if (h.written && !h.definition.empty()) continue;
    lx::ArticleFacts facts;
    facts.word_class = h.word_class;
    if (const char* g = gender_name(h.gender)) facts.gender = g;
    if (h.word_class == "egennavn") {
      static const std::map<std::string, std::string> kinds{
          {"top", "stedsnavn"}, {"ant", "fornavn"}, {"cog", "etternavn"}, {"org", "organisasjon"}};
      auto it = kinds.find(h.name_kind);
      if (it != kinds.end()) facts.name_kind = it->second;
    }
    // Both parts must be words in common use (the rank bound of the program's own compound
    // analysis), so that rare homographs do not make false parts ("bet" and "egne" in
    // "betegne", "dis" and "ponere" in "disponere"); the analyser's splits too. A part the
    // letters alone suggest must also have a written article or be among the most used
    // ("frik" and "ort" are no parts of "frikort").
    const auto is_headword = [&](const std::string& w, const std::string& cls) {
      const Headword* x = lex.find(h.language, w, cls);
      return x && x->in_word_list && x->rank <= 25000;
    };
    const auto is_part = [&](const std::string& w, const std::string& cls) {
      const Headword* x = lex.find(h.language, w, cls);
      return x && x->in_word_list && (x->written ? x->rank <= 25000 : x->rank <= kUnwrittenPartRank);
    };
    const auto part_rank = [&](const std::string& w) {
      std::int64_t best = std::numeric_limits<std::int64_t>::max();
      for (const char* c : {"substantiv", "verb", "adjektiv"})
        if (const Headword* x = lex.find(h.language, w, c)) best = std::min(best, x->rank);
      return best;
    };
    if (!h.compound_head.empty()) {
      const bool common_head = is_headword(h.compound_head, "substantiv") || is_headword(h.compound_head, "verb") ||
                               is_headword(h.compound_head, "adjektiv");
      const bool joined = h.word.size() > h.see_also.size() &&
                          h.word.substr(0, h.word.size() - h.see_also.size()) != h.compound_head;
      if (!h.split_unsure && common_head && is_headword(h.see_also, h.word_class) &&
          !lx::derivation_suffix(h.see_also, h.word_class, is_headword(h.compound_head, "substantiv"), joined))
        facts.parts = lx::CompoundParts{h.compound_head, h.see_also};
    } else if (whole_classes_agree(h)) {
      lx::CompoundLexicon parts_lex;
      parts_lex.is_headword = is_part;
      parts_lex.is_word = [&](const std::string& w, const std::string& cls) {
        const Headword* x = lex.find(h.language, w, cls);
        return x && x->in_word_list;
      };
      parts_lex.is_verb = [&](const std::string& w) { return lex.find(h.language, w, "verb") != nullptr; };
      parts_lex.is_neuter_noun = [&](const std::string& w) {
        const Headword* x = lex.find(h.language, w, "substantiv");
        return x && x->gender == "n" && is_part(w, "substantiv");
      };
      parts_lex.gloss_match = [&](const std::string& tail) { return gloss_match(h.word, tail, h.word_class); };
      parts_lex.head_rank = part_rank;
      if (auto e = english_of.find(h.word); e != english_of.end()) {
        const auto word_cps = lumora::unicode::decode(h.word);
        for (const auto& en : e->second) {
          const auto gloss = lumora::unicode::decode(lower(en.first));
          std::size_t n = 0;
          while (n < gloss.size() && n < word_cps.size() && gloss[n] == word_cps[n]) ++n;
          parts_lex.cognate_prefix = std::max(parts_lex.cognate_prefix, n);
        }
      }
      facts.parts = lx::compound_parts(h.word, h.word_class, parts_lex);
    }
    auto it = english_of.find(h.word);
    if (it != english_of.end())
      for (const auto& [en, cls] : it->second)
        if (class_matches(cls, h.word_class) && std::find(facts.english.begin(), facts.english.end(), en) == facts.english.end() &&
            facts.english.size() < 4)
          facts.english.push_back(en);
    // The thesaurus groups broad fields of related words ("økonomisere": benåde, hegde …), so
    // the definition names only the synonyms that share an English translation of the same
    // class with the word.
    std::set<std::string> own_english;
    if (it != english_of.end())
      for (const auto& [en, cls] : it->second)
        if (class_matches(cls, h.word_class)) own_english.insert(en);
    for (const auto& syn : h.synonyms) {
      if (facts.synonyms.size() == 3) break;
      auto se = english_of.find(syn);
      if (se == english_of.end()) continue;
      bool shared = false;
      for (const auto& [en, cls] : se->second) shared = shared || (class_matches(cls, h.word_class) && own_english.count(en));
      if (shared) facts.synonyms.push_back(syn);
    }
    // The other standard's spellings, where the other side has them as headwords of the
    // same class, most used first.
    const auto& other = h.language == "nob" ? nno_of : nob_of;
    auto ot = other.find(h.word);
    if (ot != other.end() && h.word_class != "egennavn") {
      const std::string other_lang = h.language == "nob" ? "nno" : "nob";
      std::vector<std::tuple<double, std::int64_t, std::string>> o;
      for (const auto& x : ot->second)
        if (const Headword* oh = lex.find(other_lang, x, h.word_class)) o.emplace_back(-oh->own_score, oh->rank, x);
      std::sort(o.begin(), o.end());
      for (std::size_t k = 0; k < o.size() && k < 2; ++k) facts.other_forms.push_back(std::get<2>(o[k]));
      facts.other_label = h.language == "nob" ? "Nynorsk" : "Bokmål";
    }
    h.definition = lx::compose_definition(facts);
  }
  s.log("articles composed");
}

// Bilingual entries: written ones first (their conjugation tables are searched only for
// the lowest ids), then the English dictionary.
void assemble_bilingual(BuildState& s) {
  auto& bilingual = s.bilingual;
  for (const auto& row : s.bilingual_content) {
    lx::BilingualRow b;
    b.source_word = row.at("source_word");
    b.source_lang = row.at("source_lang");
    b.target_lang = row.at("target_lang");
    b.translation = row.at("translation");
    if (b.source_word.empty() || b.translation.empty()) continue;
    b.transliteration = row.at("transliteration");
    b.word_class = row.at("word_class");
    b.example_source = row.at("example_source");
    b.example_target = row.at("example_target");
    b.usage_note = row.at("usage_note");
    for (const auto& c : lx::split_list(row.at("conjugations"), " | ")) {
      auto cells = lx::split_list(c, "=");
      if (cells.size() >= 2) b.conjugations.push_back({cells[0], cells[1], cells.size() > 2 ? cells[2] : ""});
    }
    bilingual.push_back(std::move(b));
  }
  // Entries with a table first: only the lowest ids have their tables searched, and every
  // table should be found by the forms in it. Within each group the most frequent Norwegian
  // words come first, every language's rows of a word side by side: a lookup over all
  // languages lists by id and keeps the first rows only, so a word's place in one language's
  // list must not hide it (the lists were extended at their ends over time).
  std::unordered_map<std::string, std::int64_t> rank_of;
  for (const auto& w : s.lex.words) {
    if (w.language != "nob" || w.rank <= 0) continue;
    auto [it, fresh] = rank_of.emplace(w.word, w.rank);
    if (!fresh) it->second = std::min(it->second, w.rank);
  }
  const auto rank = [&](const lx::BilingualRow& b) {
    auto it = rank_of.find(b.source_word);
    return it == rank_of.end() ? std::numeric_limits<std::int64_t>::max() : it->second;
  };
  // A word's rows follow the page's order of languages (English first).
  const auto& languages = lx::kWrittenBilingualLanguages;
  const auto place = [&](const lx::BilingualRow& b) {
    return std::find(languages.begin(), languages.end(), b.target_lang) - languages.begin();
  };
  std::stable_sort(bilingual.begin(), bilingual.end(), [&](const lx::BilingualRow& x, const lx::BilingualRow& y) {
    const bool tx = !x.conjugations.empty(), ty = !y.conjugations.empty();
    if (tx != ty) return tx;
    if (rank(x) != rank(y)) return rank(x) < rank(y);
    return place(x) < place(y);
  });
  // The English dictionary's rows only for words the written English list lacks: beside a
  // written row, its other glosses are mostly rare or wrong senses ("elv" → "creek", "port" →
  // "port"), and the pupil would see them as equals of the written one.
  std::set<std::string> written_english;
  for (const auto& b : bilingual)
    if (b.target_lang == "en") written_english.insert(b.source_word);
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& e : s.english) {
    for (const auto& n : e.norwegian) {
      if (written_english.count(n) || !seen.emplace(n, e.english).second) continue;
      lx::BilingualRow b;
      b.source_word = n;
      b.source_lang = "no";
      b.target_lang = "en";
      b.translation = e.english;
      b.transliteration = e.ipa;
      b.word_class = english_pos_class(e.pos);
      bilingual.push_back(std::move(b));
    }
  }
  lx::fill_english_pronunciations(bilingual, s.english, english_pos_class);
  s.log("bilingual entries assembled");
}

// Writes the tables, the indexes and the spelling trie into a temporary file beside the
// target, then moves it into place.
bool write_database(BuildState& s) {
  const Lexicon& lex = s.lex;
  std::filesystem::path out = s.opt.get("out");
  std::filesystem::path tmp = out;
  tmp += ".tmp";
  std::filesystem::remove(tmp);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "kan ikke opprette %s\n", tmp.c_str());
    return false;
  }
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::fprintf(stderr, "SQLite: %s\n", err ? err : "?");
      sqlite3_free(err);
      std::exit(1);
    }
  };
  exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = 4096;");
  exec(lumora::db::kLexiconSchemaSql);
  exec("BEGIN");
  sqlite3_stmt* ins_lemma = nullptr;
  sqlite3_stmt* ins_def = nullptr;
  sqlite3_stmt* ins_infl = nullptr;
  sqlite3_stmt* ins_bi = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO lemmata (id, word, norm_word, phonetic_key, language, word_class, gender, frequency_rank) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &ins_lemma, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO definitions (lemma_id, definition, examples, synonyms, dyslexia_note) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &ins_def, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO inflections (id, lemma_id, form, tag, norm_form) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &ins_infl, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO bilingual_entries (id, source_word, source_lang, target_lang, translation, transliteration, word_class, example_source, example_target, usage_note, conjugations) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)", -1, &ins_bi, nullptr);
  auto text = [](sqlite3_stmt* st, int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  auto text_or_null = [&](sqlite3_stmt* st, int i, const std::string& v) {
    if (v.empty()) sqlite3_bind_null(st, i);
    else text(st, i, v);
  };
  auto step = [&](sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
      std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  };

  // Ids follow the standard, then the rank, so the most used words come first on disk.
  std::vector<std::size_t> order(lex.words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) {
    const Headword& x = lex.words[a];
    const Headword& y = lex.words[b];
    if (x.language != y.language) return x.language > y.language;  // "nob" first
    if (x.rank != y.rank) return x.rank < y.rank;  // a Nynorsk twin may share a rank
    return x.word != y.word ? x.word < y.word : x.word_class < y.word_class;
  });
  std::int64_t lemma_id = 0, infl_id = 0;
  auto& stats = s.stats;
  for (auto i : order) {
    const Headword& h = lex.words[i];
    if (h.word.empty()) continue;
    ++lemma_id;
    sqlite3_bind_int64(ins_lemma, 1, lemma_id);
    text(ins_lemma, 2, h.word);
    text(ins_lemma, 3, lumora::spellcheck::norm_word_of(h.word));
    text(ins_lemma, 4, sound_key(h.word));
    text(ins_lemma, 5, h.language);
    text(ins_lemma, 6, h.word_class);
    text_or_null(ins_lemma, 7, h.word_class == "substantiv" ? h.gender : "");
    sqlite3_bind_int64(ins_lemma, 8, h.rank);
    step(ins_lemma);
    sqlite3_bind_int64(ins_def, 1, lemma_id);
    text(ins_def, 2, h.definition);
    text(ins_def, 3, json_list(h.examples));
    text(ins_def, 4, json_list(h.synonyms));
    text_or_null(ins_def, 5, h.dyslexia_note);
    step(ins_def);
    ++stats.counts["lemmata " + h.language];
    if (h.word_class == "oppslagsord") ++stats.counts["oppslagsord " + h.language];
    if (h.written) ++stats.counts["written " + h.language];
    for (const auto& f : h.forms) {
      if (f.tag.empty()) continue;
      ++infl_id;
      sqlite3_bind_int64(ins_infl, 1, infl_id);
      sqlite3_bind_int64(ins_infl, 2, lemma_id);
      text(ins_infl, 3, display_form(h, f));
      text(ins_infl, 4, f.tag);
      text(ins_infl, 5, lower(f.form));
      step(ins_infl);
      ++stats.counts["inflections " + h.language];
    }
  }
  std::int64_t bi_id = 0;
  for (const auto& b : s.bilingual) {
    ++bi_id;
    sqlite3_bind_int64(ins_bi, 1, bi_id);
    text(ins_bi, 2, b.source_word);
    text(ins_bi, 3, b.source_lang);
    text(ins_bi, 4, b.target_lang);
    text(ins_bi, 5, b.translation);
    text_or_null(ins_bi, 6, b.transliteration);
    text_or_null(ins_bi, 7, b.word_class);
    text_or_null(ins_bi, 8, b.example_source);
    text_or_null(ins_bi, 9, b.example_target);
    text_or_null(ins_bi, 10, b.usage_note);
    if (b.conjugations.empty()) {
      sqlite3_bind_null(ins_bi, 11);
    } else {
      lumora::JsonWriter w;
      w.begin_array();
      for (const auto& c : b.conjugations) {
        w.begin_object();
        w.key("label");
        w.string(c.label);
        w.key("form");
        w.string(c.form);
        w.key("transliteration");
        if (c.transliteration.empty()) w.null();
        else w.string(c.transliteration);
        w.end_object();
      }
      w.end_array();
      text(ins_bi, 11, w.str());
    }
    step(ins_bi);
    ++stats.counts["bilingual " + b.source_lang + "-" + b.target_lang];
  }
  sqlite3_finalize(ins_lemma);
  sqlite3_finalize(ins_def);
  sqlite3_finalize(ins_infl);
  sqlite3_finalize(ins_bi);
  exec("COMMIT");
  s.log("rows written");
  exec(lumora::db::kLexiconIndexSql);
  exec("ANALYZE");
  s.log("indexes built");
  // The spelling branch's trie, beside the lexicon it names.
  {
    std::string error;
    if (!lumora::spellcheck::write_spelling_index(db, lumora::spellcheck::spelling_index_path(out), error)) {
      std::fprintf(stderr, "kan ikke skrive stavetreet: %s\n", error.c_str());
      sqlite3_close(db);
      return false;
    }
  }
  sqlite3_close(db);
  std::filesystem::rename(tmp, out);
  s.log("spelling trie written");
  return true;
}

// Coverage of the most frequent spellings, and the counts, for the build log.
void log_summary(BuildState& s) {
  std::unordered_map<std::string, bool> known;
  for (const auto& h : s.lex.words) {
    known[lower(h.word)] = true;
    for (const auto& f : h.forms) known[lower(f.form)] = true;
  }
  std::size_t n = 0, hit = 0;
  for (const auto& e : s.freq) {
    if (n == 10000) break;
    ++n;
    if (known.count(e.form)) ++hit;
  }
  s.stats.counts["top10000 known"] = hit;
  for (const auto& [k, v] : s.stats.counts) std::fprintf(stderr, "  %-24s %zu\n", k.c_str(), v);
}

}  // namespace

int main(int argc, char** argv) {
  BuildState s;
  if (!parse_options(argc, argv, s.opt)) return 2;
  if (!read_generators(s) || !add_analysed(s)) return 1;
  add_compounds(s);
  read_sources(s);
  add_written_headwords(s);
  add_gold_forms(s);
  clean_proper_nouns(s);
  drop_junk(s);
  share_frequency(s);
  add_frequent_forms(s);
  rank_headwords(s);
  tag_imperatives_and_genitives(s);
  compose_articles(s);
  assemble_bilingual(s);
  if (!write_database(s)) return 1;
  log_summary(s);
  return 0;
}
