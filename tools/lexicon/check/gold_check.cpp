// lumora-lexicon-gold: looks up every form of the gold lists with the program's own dictionary
// lookup and prediction on a built lexicon, and says how often the headword a pupil means is
// found with a definition that explains it. Misses are counted by kind. Exits 1 when a share
// falls below its floor or junk shows among the first five predictions.
//
// Usage: lumora-lexicon-gold --db PATH --gold-nob FILE --gold-nno FILE --words-nob FILE
//        --words-nno FILE [--min-nob PCT] [--min-nno PCT] [--misses]
//    or: lumora-lexicon-gold --db PATH --resolve FREQ_FILE --count N [--language L]
//        (prints form, headword, class, gender and definition of the first N forms' lookups)

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/unicode.h"
#include "definitions.h"
#include "sources.h"
#include "db/commands.h"

namespace {

struct Gold {
  std::string form, headword, word_class;
};

std::vector<Gold> read_gold(const std::string& path) {
  std::vector<Gold> out;
  for (auto& r : lumora::lexicon::read_tsv(path))
    if (!r["form"].empty()) out.push_back({r["form"], r["headword"], r["word_class"]});
  return out;
}

bool roman_numeral(const std::string& w) {
  return !w.empty() && w.find_first_not_of("IVXLCDM") == std::string::npos;
}

bool in_capitals(const std::string& w) {
  return lumora::unicode::to_upper(w) == w && lumora::unicode::to_lower(w) != w;
}

// The forms that a Bokmål row spells as typed (a headword or an inflected form). Without a
// language the lookup prefers Bokmål among readings matched alike, so for these a Nynorsk
// pupil who gives no language gets the Bokmål word; the others must find the Nynorsk one.
std::set<std::string> spelt_in_bokmal(const std::string& db, const std::vector<Gold>& gold) {
  std::set<std::string> out;
  sqlite3* c = nullptr;
  if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(c);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT EXISTS (SELECT 1 FROM lemmata WHERE lower(word) = ?1 AND language = 'nob' AND word_class != "
      "'oppslagsord') OR EXISTS (SELECT 1 FROM inflections i JOIN lemmata l ON l.id = i.lemma_id WHERE "
      "i.norm_form = ?1 AND l.language = 'nob')";
  if (sqlite3_prepare_v2(c, sql, -1, &st, nullptr) == SQLITE_OK) {
    for (const auto& g : gold) {
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, g.form.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0)) out.insert(g.form);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(c);
  return out;
}

struct Tally {
  std::size_t total = 0, hits = 0;
  std::map<std::string, std::vector<std::string>> misses;  // kind -> "form → got"
};

Tally check_lookups(const std::filesystem::path& db, const std::vector<Gold>& gold,
                    const std::optional<std::string>& language) {
  Tally t;
  for (const auto& g : gold) {
    ++t.total;
    auto r = lumora::db::lookup_word(db, g.form, language);
    std::string kind, got;
    if (!r.ok()) {
      kind = "feil fra oppslaget";
      got = r.error();
    } else if (!r.value()) {
      kind = "ikke funnet";
    } else {
      const auto& e = *r.value();
      got = e.word + " " + e.word_class;
      if (e.word != g.headword) kind = "annet oppslagsord";
      else if (e.word_class != g.word_class) kind = "annen ordklasse";
      else if (e.definition.empty() || e.definition.find(lumora::lexicon::kNoExplanation) != std::string::npos) kind = "uten forklaring";
    }
    if (kind.empty()) ++t.hits;
    else t.misses[kind].push_back(g.form + " → " + (got.empty() ? "-" : got) + " (ment: " + g.headword + " " + g.word_class + ")");
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  bool list_misses = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--misses") list_misses = true;
    else if (a.rfind("--", 0) == 0 && i + 1 < argc) opt[a.substr(2)] = argv[++i];
    else {
      std::fprintf(stderr, "ukjent argument: %s\n", argv[i]);
      return 2;
    }
  }
  if (opt.count("resolve") && opt.count("db")) {
    std::ifstream in(opt["resolve"]);
    const std::size_t n = opt.count("count") ? std::stoul(opt["count"]) : 5000;
    const std::optional<std::string> language = opt.count("language") ? std::optional(opt["language"]) : std::nullopt;
    std::string line;
    for (std::size_t i = 0; i < n && std::getline(in, line); ++i) {
      const std::string form = line.substr(0, line.find(' '));
      auto r = lumora::db::lookup_word(opt["db"], form, language);
      if (!r.ok() || !r.value()) {
        std::printf("%s\t\t\t\t\n", form.c_str());
        continue;
      }
      const auto& e = *r.value();
      std::string def = e.definition;
      for (auto& c : def)
        if (c == '\n' || c == '\t') c = ' ';
      std::printf("%s\t%s\t%s\t%s\t%s\n", form.c_str(), e.word.c_str(), e.word_class.c_str(),
                  e.gender.value_or("").c_str(), def.c_str());
    }
    return 0;
  }
  for (const char* k : {"db", "gold-nob", "gold-nno", "words-nob", "words-nno"})
    if (!opt.count(k)) {
      std::fprintf(stderr, "mangler --%s\n", k);
      return 2;
    }
  const std::filesystem::path db = opt["db"];
  const double min_nob = opt.count("min-nob") ? std::stod(opt["min-nob"]) : 99.0;
  const double min_nno = opt.count("min-nno") ? std::stod(opt["min-nno"]) : 97.0;
  const auto nob = read_gold(opt["gold-nob"]);
  const auto nno = read_gold(opt["gold-nno"]);
  if (nob.empty() || nno.empty()) {
    std::fprintf(stderr, "gullistene er tomme eller mangler\n");
    return 2;
  }
  const std::set<std::string> shared = spelt_in_bokmal(db.string(), nno);
  std::vector<Gold> nno_own, nno_shared;
  for (const auto& g : nno) (shared.count(g.form) ? nno_shared : nno_own).push_back(g);
  int failed = 0;
  struct Run {
    const char* name;
    const std::vector<Gold>* gold;
    std::optional<std::string> language;
    double floor;
  } runs[] = {
      {"bokmål, uten språk", &nob, std::nullopt, min_nob},
      {"bokmål, «nob»", &nob, "nob", min_nob},
      {"nynorsk, «nno»", &nno, "nno", min_nno},
      {"nynorsk som ikke også er bokmål, uten språk", &nno_own, std::nullopt, min_nno},
      // A Nynorsk spelling that Bokmål spells too ("er", "seier", "veit") finds the Bokmål
      // reading when no language is given: told, not required.
      {"nynorsk som også er bokmål, uten språk (til orientering)", &nno_shared, std::nullopt, 0},
  };
  for (const auto& run : runs) {
    if (run.gold->empty()) continue;
    const Tally t = check_lookups(db, *run.gold, run.language);
    const double pct = 100.0 * static_cast<double>(t.hits) / static_cast<double>(t.total);
    const bool ok = pct + 1e-9 >= run.floor;
    std::printf("%s: %s: %zu av %zu (%.1f %%) finner ordet som er ment, med forklaring (krav %.0f %%)\n",
                ok ? "ok" : "FEIL", run.name, t.hits, t.total, pct, run.floor);
    for (const auto& [kind, list] : t.misses) {
      std::printf("    %s: %zu", kind.c_str(), list.size());
      for (std::size_t i = 0; i < list.size() && (list_misses || i < 3); ++i)
        std::printf("%s%s", i ? "; " : " — ", list[i].c_str());
      std::printf("\n");
    }
    if (!ok) ++failed;
  }
  // Junk among the first five predictions: numerals in capitals and readings in capitals that
  // no word list writes so.
  std::set<std::string> listed = lumora::lexicon::read_word_list(opt["words-nob"]);
  for (const auto& w : lumora::lexicon::read_word_list(opt["words-nno"])) listed.insert(w);
  std::vector<std::string> junk;
  for (const auto& g : nob) {
    auto r = lumora::db::predict_words(db, g.form, std::nullopt);
    if (!r.ok()) {
      junk.push_back(g.form + ": " + r.error());
      continue;
    }
    for (std::size_t i = 0; i < r.value().size() && i < 5; ++i) {
      const std::string& w = r.value()[i].word;
      if (roman_numeral(w) || (in_capitals(w) && !listed.count(w))) junk.push_back(g.form + " → " + w);
    }
  }
  std::printf("%s: ingen romertall og ingen ord i store bokstaver som ingen ordliste skriver slik blant de fem "
              "første forslagene for %zu gullformer (%zu funnet)",
              junk.empty() ? "ok" : "FEIL", nob.size(), junk.size());
  for (std::size_t i = 0; i < junk.size() && i < 10; ++i) std::printf("%s%s", i ? "; " : " — ", junk[i].c_str());
  std::printf("\n");
  if (!junk.empty()) ++failed;
  return failed ? 1 : 0;
}
