#include "analyses.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <unordered_set>

#include "att.h"

namespace lumora::lexicon {
namespace {

bool has(const std::vector<std::string>& tags, std::string_view t) {
  return std::find(tags.begin(), tags.end(), t) != tags.end();
}

std::string class_of(const std::string& pos, const std::vector<std::string>& tags) {
  if (pos == "n") return "substantiv";
  if (pos == "vblex") return "verb";
  if (pos == "adj") return "adjektiv";
  if (pos == "adv") return "adverb";
  if (pos == "pr") return "preposisjon";
  if (pos == "prn") return "pronomen";
  if (pos == "det") return "determinativ";
  if (pos == "cnjcoo") return "konjunksjon";
  if (pos == "cnjsub") return "subjunksjon";
  if (pos == "ij") return "interjeksjon";
  if (pos == "part") return "infinitivsmerke";
  if (pos == "np") return has(tags, "acr") ? "forkortelse" : "egennavn";
  return "";
}

// The table tag of one generated form, "" for a form that is known but has no table row,
// or nullopt for a path that is not used at all.
std::optional<std::string> tag_of(const std::string& cls, const std::vector<std::string>& t,
                                  std::string& what) {
  what.clear();
  // Genitives and s-passives have no table row but are spellings a pupil writes.
  if (has(t, "gen")) {
    what = "genitiv";
    return "";
  }
  if (has(t, "pasv")) {
    what = "s-passiv";
    return "";
  }
  if (cls == "substantiv") {
    bool sg = has(t, "sg"), pl = has(t, "pl"), def = has(t, "def"), ind = has(t, "ind");
    if (sg && ind) return "ent_ubest";
    if (sg && def) return "ent_best";
    if (pl && ind) return "fl_ubest";
    if (pl && def) return "fl_best";
    return std::nullopt;
  }
  if (cls == "verb") {
    if (has(t, "inf")) return "inf";
    if (has(t, "pres")) return "pres";
    if (has(t, "pret")) return "pret";
    if (has(t, "pp")) return "perf";
    if (has(t, "imp")) {
      what = "imperativ";
      return "";
    }
    return std::nullopt;
  }
  if (cls == "adjektiv") {
    if (has(t, "comp")) return "komp";
    if (has(t, "sup")) return "sup";
    if (has(t, "pst")) {
      if (has(t, "pl") || has(t, "def")) return "pos_fl";
      if (has(t, "nt")) return "pos_n";
      if (has(t, "sg")) return "pos_m_f";
    }
    return std::nullopt;
  }
  if (cls == "pronomen") {
    if (has(t, "acc")) {
      what = "objektsform";
      return "";
    }
    return "grunnform";
  }
  return "grunnform";
}

// The analyser tells homographs apart by a superscript digit ("brenne¹" brente, "brenne"
// brant); a pupil's dictionary shows one headword "brenne" with the forms of both.
std::string without_homograph_mark(std::string_view lemma) {
  static constexpr std::string_view kMarks[] = {"¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹", "⁰"};
  bool stripped = true;
  while (stripped) {
    stripped = false;
    for (auto mark : kMarks) {
      if (lemma.size() > mark.size() && lemma.substr(lemma.size() - mark.size()) == mark) {
        lemma.remove_suffix(mark.size());
        stripped = true;
      }
    }
  }
  return std::string(lemma);
}

}  // namespace

std::optional<GeneratedForm> parse_analysis(std::string_view in, std::string_view outp) {
  if (in.find("DUE_TO_LT_PROC_HANG") != std::string_view::npos) return std::nullopt;
  if (outp.empty() || outp.find('<') != std::string_view::npos ||
      outp.find("EMPTY_LEFT_SIDE_HACK") != std::string_view::npos ||
      outp.find("NON_ANALYSIS") != std::string_view::npos ||
      outp.find(' ') != std::string_view::npos || outp.find('\'') != std::string_view::npos ||
      outp.find("’") != std::string_view::npos || outp.find("ʼ") != std::string_view::npos)
    return std::nullopt;
  auto lt = in.find('<');
  if (lt == 0 || lt == std::string_view::npos) return std::nullopt;
  GeneratedForm g;
  g.lemma = without_homograph_mark(in.substr(0, lt));
  if (g.lemma == "prpers") return std::nullopt;  // the analyser's placeholder lemma of personal pronouns
  std::vector<std::string> tags;
  std::size_t p = lt;
  while (p < in.size() && in[p] == '<') {
    auto gt = in.find('>', p);
    if (gt == std::string_view::npos) return std::nullopt;
    tags.emplace_back(in.substr(p + 1, gt - p - 1));
    p = gt + 1;
  }
  if (p != in.size() || tags.empty()) return std::nullopt;
  if (tags[0] == "adj" && (has(tags, "pp") || has(tags, "pprs"))) return std::nullopt;  // participles
  g.word_class = class_of(tags[0], tags);
  if (g.word_class.empty()) return std::nullopt;
  // Adjectives used as nouns ("den digitale") are adjectives, never nouns of their own.
  if (tags[0] == "n" && tags.size() > 1 && tags[1].rfind('x', 0) == 0) return std::nullopt;
  if (g.word_class == "substantiv" && tags.size() > 1) {
    if (tags[1] == "m" || tags[1] == "f") g.gender = tags[1];
    else if (tags[1] == "nt") g.gender = "n";
  }
  if (tags[0] == "np" && tags.size() > 1) g.name_kind = tags[1];
  auto tag = tag_of(g.word_class, tags, g.what);
  if (!tag) return std::nullopt;
  g.tag = *tag;
  g.form = std::string(outp);
  if (g.word_class == "determinativ") {
    // Determiners are listed under each of their own forms ("min", "mitt", "mine").
    g.lemma = g.form;
  }
  return g;
}

bool read_generator(const std::string& att_file, std::vector<GeneratedForm>& out) {
  // Compound, genitive, passive and derivation paths are not dictionary forms; "#" joins
  // multi-word lemmas, "+" marks derivations the analyser guesses.
  static const std::unordered_set<std::string> skip{
      "<cmp>", "<cmp-split>", "<guio>", "<cgguess>", "<init>", "<url>",
      "<pprs>", "#", "+", "<sent>", "<cm>", "<clb>", "<lpar>", "<rpar>", "<lquot>", "<rquot>",
      "<apos>", "<guess>"};
  return for_each_path(att_file, skip, 160, [&](std::string_view in, std::string_view outp) {
    if (auto g = parse_analysis(in, outp)) out.push_back(std::move(*g));
  });
}

namespace {

// Calls `visit(form, reading)` for every reading of every "^form/reading/reading$" line.
bool for_each_reading(const std::string& file, const std::function<void(const std::string&, std::string_view)>& visit) {
  std::ifstream f(file);
  if (!f) return false;
  std::string line;
  while (std::getline(f, line)) {
    if (line.size() < 3 || line.front() != '^' || line.back() != '$') continue;
    const std::string_view body = std::string_view(line).substr(1, line.size() - 2);
    if (body.find('^') != std::string_view::npos || body.find('$') != std::string_view::npos) continue;
    const auto slash = body.find('/');
    if (slash == std::string_view::npos || slash == 0) continue;
    const std::string form(body.substr(0, slash));
    std::size_t p = slash + 1;
    while (p < body.size()) {
      auto next = body.find('/', p);
      if (next == std::string_view::npos) next = body.size();
      const std::string_view reading = body.substr(p, next - p);
      p = next + 1;
      if (!reading.empty() && reading.front() != '*') visit(form, reading);
    }
  }
  return true;
}

}  // namespace

bool read_analyser_output(const std::string& file, std::vector<GeneratedForm>& out) {
  // Readings of compounds, compound parts, guesses and multi-word or derived lemmas are not
  // forms of a headword.
  static const char* skip[] = {"<compound", "<cmp", "<guio>", "<cgguess>", "<guess>", "#", "+", "<init>"};
  return for_each_reading(file, [&](const std::string& form, std::string_view reading) {
    for (const char* s : skip)
      if (reading.find(s) != std::string_view::npos) return;
    if (auto g = parse_analysis(reading, form)) out.push_back(std::move(*g));
  });
}

bool read_word_readings(const std::string& file, std::unordered_map<std::string, std::vector<WordReading>>& out,
                        const std::unordered_set<std::string>& lemmas) {
  return for_each_reading(file, [&](const std::string& form, std::string_view reading) {
    if (reading.find('#') != std::string_view::npos || reading.find("<compound-only-L>") != std::string_view::npos ||
        reading.find("guess>") != std::string_view::npos)
      return;
    const auto plus = reading.find('+');
    if (plus == std::string_view::npos) {
      // The spelling as a lemma of its own.
      auto g = parse_analysis(reading, form);
      if (g && (g->lemma == form || lemmas.count(g->lemma))) out[form].push_back({"", std::move(*g)});
      return;
    }
    if (reading.find('+', plus + 1) != std::string_view::npos) return;  // three parts or more
    const std::string_view first = reading.substr(0, plus);
    const auto lt = first.find('<');
    if (lt == 0 || lt == std::string_view::npos || first.find("<cmp>") == std::string_view::npos) return;
    // The last part's reading, with the whole spelling as its form.
    auto g = parse_analysis(reading.substr(plus + 1), form);
    if (g) out[form].push_back({std::string(first.substr(0, lt)), std::move(*g)});
  });
}

bool read_whole_word_classes(const std::string& file, const std::unordered_set<std::string>& spellings,
                             std::unordered_map<std::string, std::unordered_set<std::string>>& out) {
  return for_each_reading(file, [&](const std::string& form, std::string_view reading) {
    if (reading.find('+') != std::string_view::npos || reading.find("<cmp") != std::string_view::npos ||
        reading.find("guess>") != std::string_view::npos || !spellings.count(form))
      return;
    const auto lt = reading.find('<');
    if (lt == 0 || lt == std::string_view::npos) return;
    const auto gt = reading.find('>', lt);
    if (gt == std::string_view::npos) return;
    const std::string cls = class_of(std::string(reading.substr(lt + 1, gt - lt - 1)), {});
    if (!cls.empty()) out[form].insert(cls);
  });
}

}  // namespace lumora::lexicon
