// lumora-lexicon-build: assembles resources/lumora_seed.db from the open Norwegian data
// (generator dumps, word lists, thesauri, dictd dictionaries, the frequency list) and the
// project's written content. The same inputs always give the same file.

#include <sqlite3.h>

#include <algorithm>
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
#include "proper_nouns.h"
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
  static const char* order[] = {"ent_ubest", "ent_best", "fl_ubest", "fl_best", "pos_m_f",
                                "pos_n",     "pos_fl",   "komp",     "sup",     "inf",
                                "pres",      "pret",     "perf",     "grunnform"};
  for (int i = 0; i < 14; ++i)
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
      {"pret", "preteritum"}, {"perf", "perfektum partisipp"}, {"grunnform", "form"}};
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

std::vector<std::string> split_list(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  if (lx::trim_ascii(s).empty()) return out;
  std::size_t start = 0;
  while (true) {
    auto p = s.find(sep, start);
    auto item = lx::trim_ascii(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (!item.empty()) out.push_back(item);
    if (p == std::string::npos) break;
    start = p + sep.size();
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

// written/*.tsv: word, word_class, gender, definition (senses split by " | "), examples,
// synonyms, dyslexia_note; Bokmål. Files in name order; the first article of a headword wins.
std::vector<lx::TsvRow> read_written_articles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".tsv") files.push_back(e.path().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    // Named words first, then the bands from the top of the frequency list, then the later ones.
    auto rank = [](const std::string& f) {
      auto name = std::filesystem::path(f).filename().string();
      return name.rfind("named", 0) == 0 ? 0 : name.rfind("band", 0) == 0 ? 1 : 2;
    };
    return std::make_pair(rank(a), a) < std::make_pair(rank(b), b);
  });
  std::vector<lx::TsvRow> out;
  std::set<std::string> seen;
  for (const auto& f : files) {
    for (auto row : lx::read_tsv(f)) {
      const std::string word = row["word"], cls = row["word_class"];
      if (word.empty() || cls.empty() || row["definition"].empty()) continue;
      if (!seen.insert(word + "\t" + cls).second) continue;
      std::string numbered;
      int n = 0;
      for (const auto& sense : split_list(row["definition"], " | ")) {
        if (sense.empty()) continue;
        if (n) numbered += "\n";
        numbered += std::to_string(++n) + ". " + sense;
      }
      row["definition"] = numbered;
      row["language"] = "nob";
      out.push_back(std::move(row));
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

// Compounds of the standard word list that the generators lack ("opposisjonsrolle"): the
// longest tail that is a table form of a noun, verb or adjective gives the compound's class,
// gender and paradigm (the head stays as written). A compound is added only when the word
// list also has its base form, and it keeps only the forms the word list has.
void add_listed_compounds(Lexicon& lex, const std::string& lang, const std::set<std::string>& list) {
  std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> tails;
  const std::size_t existing = lex.words.size();
  std::unordered_set<std::string> known;
  for (std::size_t i = 0; i < existing; ++i) {
    const Headword& h = lex.words[i];
    if (h.language != lang) continue;
    known.insert(h.word);
    for (std::size_t k = 0; k < h.forms.size(); ++k) known.insert(h.forms[k].form);
    if (h.word_class != "substantiv" && h.word_class != "verb" && h.word_class != "adjektiv") continue;
    for (std::size_t k = 0; k < h.forms.size(); ++k)
      if (!h.forms[k].tag.empty()) tails[h.forms[k].form].emplace_back(i, k);
  }
  std::map<std::string, std::pair<std::string, std::size_t>> found;  // compound -> (head, base)
  for (const auto& w : list) {
    if (known.count(w)) continue;
    auto cps = lumora::unicode::decode(w);
    if (cps.size() < 7) continue;
    for (std::size_t cut = 3; cut + 4 <= cps.size(); ++cut) {
      auto it = tails.find(lumora::unicode::encode(std::u32string_view(cps).substr(cut)));
      if (it == tails.end()) continue;
      std::string head = lumora::unicode::encode(std::u32string_view(cps).substr(0, cut));
      if (head.back() == '-') break;
      for (const auto& [i, k] : it->second) {
        (void)k;
        std::string compound = head + lex.words[i].word;
        if (list.count(compound) && !known.count(compound)) found.emplace(compound, std::make_pair(head, i));
      }
      break;
    }
  }
  for (const auto& [compound, hb] : found) {
    const auto& [head, base] = hb;
    Headword h;
    h.word = compound;
    h.language = lang;
    h.word_class = lex.words[base].word_class;
    h.gender = lex.words[base].gender;
    h.see_also = lex.words[base].word;
    for (const auto& f : lex.words[base].forms) {
      std::string form = head + f.form;
      if (f.tag.empty() || !list.count(form)) continue;
      h.forms.push_back({f.tag, form, ""});
    }
    if (lex.find(lang, compound, h.word_class)) continue;
    lex.index.emplace(Lexicon::key(lang, compound, h.word_class), lex.words.size());
    lex.words.push_back(std::move(h));
  }
}

struct Stats {
  std::map<std::string, std::size_t> counts;
};

}  // namespace

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  Options opt;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k.rfind("--", 0) != 0) {
      std::fprintf(stderr, "ukjent argument: %s\n", argv[i]);
      return 2;
    }
    opt.paths[k.substr(2)] = argv[i + 1];
  }
  const char* required[] = {"gen-nob", "gen-nno", "words-nob", "words-nno", "thes-nob", "thes-nno",
                            "eng-nor-dict", "eng-nor-index", "nno-nob-dict", "nno-nob-index",
                            "freq", "content", "out", "analyses-nob", "analyses-nno"};
  for (const char* r : required) {
    if (opt.get(r).empty()) {
      std::fprintf(stderr, "mangler --%s\n", r);
      return 2;
    }
  }
  auto log = [&](const char* what) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "[%6.1fs] %s\n", ms / 1000.0, what);
  };

  auto freq = lx::read_frequency_list(opt.get("freq"));
  std::map<std::string, std::uint64_t> form_count;
  for (const auto& e : freq) form_count.emplace(e.form, e.count);

  Lexicon lex;
  for (std::string lang : {"nob", "nno"}) {
    std::vector<lx::GeneratedForm> gen;
    if (!lx::read_generator(opt.get("gen-" + lang), gen)) {
      std::fprintf(stderr, "kan ikke lese %s\n", opt.get("gen-" + lang).c_str());
      return 1;
    }
    add_generated(lex, lang, gen, form_count);
  }
  log("generators read");
  // The analyser's readings of every spelling of the word lists and the frequency list add
  // the forms a paradigm allows beside the generated one.
  for (std::string lang : {"nob", "nno"}) {
    std::vector<lx::GeneratedForm> readings;
    if (!lx::read_analyser_output(opt.get("analyses-" + lang), readings)) {
      std::fprintf(stderr, "kan ikke lese %s\n", opt.get("analyses-" + lang).c_str());
      return 1;
    }
    auto added = lx::add_analysed_forms(lang, readings, [&](const std::string& l, const std::string& w, const std::string& c) {
      return lex.find(l, w, c);
    });
    std::fprintf(stderr, "  analysed forms added %s: %zu\n", lang.c_str(), added);
  }
  for (auto& h : lex.words)
    std::stable_sort(h.forms.begin(), h.forms.end(), [](const auto& a, const auto& b) {
      return tag_order(a.tag) < tag_order(b.tag);
    });
  log("analysed forms added");

  std::map<std::string, std::set<std::string>> word_lists;
  word_lists["nob"] = lx::read_word_list(opt.get("words-nob"));
  word_lists["nno"] = lx::read_word_list(opt.get("words-nno"));
  add_listed_compounds(lex, "nob", word_lists["nob"]);
  add_listed_compounds(lex, "nno", word_lists["nno"]);
  log("listed compounds added");
  auto english = lx::read_english_norwegian(opt.get("eng-nor-dict"), opt.get("eng-nor-index"));
  auto nn_nb = lx::read_nynorsk_bokmal(opt.get("nno-nob-dict"), opt.get("nno-nob-index"));
  const std::string content = opt.get("content");
  auto articles = lx::read_tsv(content + "/articles.tsv");
  // The written articles of written/ (senses split by " | ") only fill headwords the data
  // has; a headword written twice keeps its first article.
  auto written_articles = read_written_articles(content + "/written");
  auto bilingual_content = lx::read_tsv(content + "/bilingual.tsv");
  lx::append_written_bilingual(bilingual_content, content + "/bilingual");
  log("sources read");

  // Written headwords that the data lacks join the lexicon first, so they are ranked and
  // keyed like the others.
  for (const auto& row : articles) {
    const auto& lang = row.at("language");
    const auto& word = row.at("word");
    const auto& cls = row.at("word_class");
    if (word.empty() || (lang != "nob" && lang != "nno") || cls.empty()) continue;
    if (!lex.find(lang, word, cls))
      std::fprintf(stderr, "  skrevet oppslagsord uten treff i dataene: %s %s (%s)\n", lang.c_str(),
                   word.c_str(), cls.c_str());
    Headword& h = lex.get(lang, word, cls);
    auto g = row.count("gender") ? row.at("gender") : "";
    if (!g.empty()) h.gender = g;
  }

  // Proper nouns that only spell an ordinary word in capitals, and letter codes, go.
  {
    std::set<std::string> listed(word_lists["nob"].begin(), word_lists["nob"].end());
    listed.insert(word_lists["nno"].begin(), word_lists["nno"].end());
    // The spellings frequent enough that a pupil typing one means the ordinary word.
    std::unordered_set<std::string> frequent;
    for (std::size_t i = 0; i < freq.size() && i < 5000; ++i) frequent.insert(freq[i].form);
    const auto keep = lx::keep_proper_nouns(lex.words, listed, frequent);
    Lexicon kept;
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < lex.words.size(); ++i) {
      const Headword& h = lex.words[i];
      if (!keep[i]) {
        ++dropped;
        continue;
      }
      kept.index.emplace(Lexicon::key(h.language, h.word, h.word_class), kept.words.size());
      kept.words.push_back(std::move(lex.words[i]));
    }
    lex = std::move(kept);
    std::fprintf(stderr, "  proper nouns dropped: %zu\n", dropped);
  }
  log("proper nouns cleaned");

  // Frequency: every headword collects the counts of its forms. A spelling shared by several
  // headwords is shared out by class weight, a headword's own base form counting double, and
  // by how used each headword already is: three rounds, each weighting by the last round's
  // totals, so "gjør" goes to "gjøre" rather than to the rare "gjø". Imperatives (which
  // coincide with stems, "ting", "mann") are known spellings but collect nothing.
  // A name collects nothing of a spelling that is also an ordinary word or one of its table
  // forms: "Liv" does not take the count of "liv". A genitive ("paris" of "pari") is shared.
  std::map<std::string, std::unordered_set<std::string>> common;
  for (std::string lang : {"nob", "nno"}) common[lang] = lx::common_spellings(lex.words, lang, true);
  std::map<std::string, std::unordered_map<std::string, std::vector<std::size_t>>> by_form, counted;
  for (std::size_t i = 0; i < lex.words.size(); ++i) {
    const Headword& h = lex.words[i];
    std::set<std::string> all, used;
    const bool name = lx::is_name_class(h.word_class);
    const auto& ordinary = common[h.language];
    all.insert(lower(h.word));
    if (!name || !ordinary.count(lower(h.word))) used.insert(lower(h.word));
    for (const auto& f : h.forms) {
      all.insert(lower(f.form));
      if (f.what != "imperativ" && (!name || !ordinary.count(lower(f.form)))) used.insert(lower(f.form));
    }
    for (const auto& s : all) by_form[h.language][s].push_back(i);
    for (const auto& s : used) counted[h.language][s].push_back(i);
  }
  std::vector<double> previous(lex.words.size(), 0.0);
  for (int round = 0; round < 3; ++round) {
    std::vector<double> next(lex.words.size(), 0.0);
    for (auto& [lang, m] : counted) {
      for (const auto& e : freq) {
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
  for (auto& [lang, m] : by_form) {
    for (const auto& w : word_lists[lang]) {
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
  // counterpart's count.
  {
    std::unordered_map<std::string, double> nob_best;
    for (const auto& h : lex.words)
      if (h.language == "nob") nob_best[h.word] = std::max(nob_best[h.word], h.score);
    for (const auto& [nn, nb] : nn_nb) {
      auto it = nob_best.find(nb);
      if (it == nob_best.end()) continue;
      auto f = by_form["nno"].find(lower(nn));
      if (f == by_form["nno"].end()) continue;
      for (auto i : f->second) {
        Headword& h = lex.words[i];
        if (h.word == nn) h.score = std::max(h.score, it->second * 0.9);
      }
    }
  }
  log("frequency shared out");

  // Frequent spellings that are forms but not headwords become "oppslagsord" rows, so that
  // prediction can offer the form being written.
  for (std::string lang : {"nob", "nno"}) {
    // Spellings compared exactly: a capitalised name ("Er") does not hide the form "er".
    std::set<std::string> headword_spellings;
    for (const auto& h : lex.words)
      if (h.language == lang) headword_spellings.insert(h.word);
    auto& m = by_form[lang];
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
    for (const auto& e : freq) {
      if (headword_spellings.count(e.form)) continue;
      auto it = m.find(e.form);
      if (it == m.end()) continue;
      // Up to three readings, the headwords with the larger share first.
      std::vector<std::size_t> cands = it->second;
      std::stable_sort(cands.begin(), cands.end(), [&](auto a, auto b) {
        return class_weight(lex.words[a].word_class) > class_weight(lex.words[b].word_class);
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
      o.score = static_cast<double>(e.count);
      headword_spellings.insert(e.form);
    }
  }
  log("frequent forms added");

  // Ranks: by collected count; words the list lacks follow, by class, by whether the
  // standard word list has them, then shorter before longer.
  for (auto& h : lex.words) h.in_word_list = word_lists[h.language].count(h.word) > 0;
  {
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
  }
  log("ranked");

  // Articles. English glosses by Norwegian word, the other standard's spellings both ways.
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> english_of;
  for (const auto& e : english)
    for (const auto& n : e.norwegian) english_of[n].emplace_back(e.english, english_pos_class(e.pos));
  std::unordered_map<std::string, std::vector<std::string>> nno_of, nob_of;
  for (const auto& [nn, nb] : nn_nb) {
    if (nn == nb) continue;
    auto& a = nno_of[nb];
    if (std::find(a.begin(), a.end(), nn) == a.end()) a.push_back(nn);
    auto& b = nob_of[nn];
    if (std::find(b.begin(), b.end(), nb) == b.end()) b.push_back(nb);
  }
  // Written articles replace the composed ones; articles.tsv last, so it wins.
  {
    std::set<std::string> seen;
    for (const auto& row : articles) seen.insert(row.at("word") + "\t" + row.at("word_class"));
    std::vector<lx::TsvRow> merged;
    for (auto& row : written_articles) {
      if (!seen.insert(row.at("word") + "\t" + row.at("word_class")).second) continue;
      if (!lex.find(row.at("language"), row.at("word"), row.at("word_class"))) continue;
      merged.push_back(std::move(row));
    }
    merged.insert(merged.end(), articles.begin(), articles.end());
    articles = std::move(merged);
  }
  for (const auto& row : articles) {
    Headword* h = lex.find(row.at("language"), row.at("word"), row.at("word_class"));
    if (!h) continue;
    auto def = unescape_lines(row.at("definition"));
    if (!def.empty()) h->definition = def;
    auto ex = split_list(row.count("examples") ? row.at("examples") : "", " | ");
    if (!ex.empty()) h->examples = ex;
    auto sy = split_list(row.count("synonyms") ? row.at("synonyms") : "", ",");
    if (!sy.empty()) h->synonyms = sy;
    if (row.count("dyslexia_note")) h->dyslexia_note = row.at("dyslexia_note");
    h->written = true;
  }
  // Composed articles for the rest. Synonyms go to the word class their meaning was listed
  // for; a compound names its parts and the first sense of its last part.
  std::map<std::string, std::unordered_map<std::string, std::set<std::string>>> classes_by_word;
  for (const auto& h : lex.words)
    if (!lx::is_name_class(h.word_class) && h.word_class != "oppslagsord")
      classes_by_word[h.language][h.word].insert(h.word_class);
  std::map<std::string, std::map<std::string, std::vector<std::vector<std::string>>>> meanings;
  meanings["nob"] = lx::read_thesaurus_meanings(opt.get("thes-nob"));
  meanings["nno"] = lx::read_thesaurus_meanings(opt.get("thes-nno"));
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
      auto th = meanings[h.language].find(h.word);
      if (th != meanings[h.language].end()) h.synonyms = lx::class_synonyms(h.word, h.word_class, th->second, classes_of, 8);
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
    const auto is_headword = [&](const std::string& w, const std::string& cls) {
      const Headword* x = lex.find(h.language, w, cls);
      return x && x->in_word_list;
    };
    if (!h.see_also.empty()) {
      const auto whole = lumora::unicode::decode(h.word), tail = lumora::unicode::decode(h.see_also);
      if (whole.size() > tail.size())
        facts.parts = lx::CompoundParts{lumora::unicode::encode(std::u32string_view(whole).substr(0, whole.size() - tail.size())), h.see_also};
    } else {
      facts.parts = lx::compound_parts(h.word, h.word_class, is_headword);
    }
    if (facts.parts) {
      const Headword* tail = lex.find(h.language, facts.parts->tail, h.word_class);
      if (tail && tail->written && !tail->definition.empty()) {
        std::string first = tail->definition.substr(0, tail->definition.find('\n'));
        if (first.rfind("1. ", 0) == 0) first = first.substr(3);
        facts.tail_sense = first;
      }
    }
    auto it = english_of.find(h.word);
    if (it != english_of.end())
      for (const auto& [en, cls] : it->second)
        if (class_matches(cls, h.word_class) && std::find(facts.english.begin(), facts.english.end(), en) == facts.english.end() &&
            facts.english.size() < 4)
          facts.english.push_back(en);
    for (std::size_t k = 0; k < h.synonyms.size() && k < 3; ++k) facts.synonyms.push_back(h.synonyms[k]);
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
  log("articles composed");

  // Bilingual entries: written ones first (their conjugation tables are searched only for
  // the lowest ids), then the English dictionary.
  std::vector<lx::BilingualRow> bilingual;
  for (const auto& row : bilingual_content) {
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
    for (const auto& c : split_list(row.at("conjugations"), " | ")) {
      auto cells = split_list(c, "=");
      if (cells.size() >= 2) b.conjugations.push_back({cells[0], cells[1], cells.size() > 2 ? cells[2] : ""});
    }
    bilingual.push_back(std::move(b));
  }
  // Entries with a table first: only the lowest ids have their tables searched, and every
  // table should be found by the forms in it.
  std::stable_partition(bilingual.begin(), bilingual.end(),
                        [](const lx::BilingualRow& b) { return !b.conjugations.empty(); });
  {
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& b : bilingual)
      if (b.target_lang == "en") seen.emplace(b.source_word, b.translation);
    for (const auto& e : english) {
      for (const auto& n : e.norwegian) {
        if (!seen.emplace(n, e.english).second) continue;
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
  }
  lx::fill_english_pronunciations(bilingual, english, english_pos_class);
  log("bilingual entries assembled");

  // Write into a temporary file beside the target, then move it into place.
  std::filesystem::path out = opt.get("out");
  std::filesystem::path tmp = out;
  tmp += ".tmp";
  std::filesystem::remove(tmp);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "kan ikke opprette %s\n", tmp.c_str());
    return 1;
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
  auto text = [](sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  auto text_or_null = [&](sqlite3_stmt* s, int i, const std::string& v) {
    if (v.empty()) sqlite3_bind_null(s, i);
    else text(s, i, v);
  };
  auto step = [&](sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
      std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  };

  // Ids follow the standard, then the rank, so the most used words come first on disk.
  std::vector<std::size_t> order(lex.words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) {
    const Headword& x = lex.words[a];
    const Headword& y = lex.words[b];
    if (x.language != y.language) return x.language > y.language;  // "nob" first
    return x.rank < y.rank;
  });
  std::int64_t lemma_id = 0, infl_id = 0;
  Stats stats;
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
  for (const auto& b : bilingual) {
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
  log("rows written");
  exec(lumora::db::kLexiconIndexSql);
  exec("ANALYZE");
  log("indexes built");
  // The spelling branch's trie, beside the lexicon it names.
  {
    std::string error;
    if (!lumora::spellcheck::write_spelling_index(db, lumora::spellcheck::spelling_index_path(out), error)) {
      std::fprintf(stderr, "kan ikke skrive stavetreet: %s\n", error.c_str());
      sqlite3_close(db);
      return 1;
    }
  }
  sqlite3_close(db);
  std::filesystem::rename(tmp, out);
  log("spelling trie written");

  // Coverage of the most frequent spellings, for the build log.
  {
    std::unordered_map<std::string, bool> known;
    for (const auto& h : lex.words) {
      known[lower(h.word)] = true;
      for (const auto& f : h.forms) known[lower(f.form)] = true;
    }
    std::size_t n = 0, hit = 0;
    for (const auto& e : freq) {
      if (n == 10000) break;
      ++n;
      if (known.count(e.form)) ++hit;
    }
    stats.counts["top10000 known"] = hit;
  }
  for (const auto& [k, v] : stats.counts) std::fprintf(stderr, "  %-24s %zu\n", k.c_str(), v);
  return 0;
}
