#include "definitions.h"

#include <algorithm>

#include "core/unicode.h"

namespace lumora::lexicon {
namespace {

bool content_class(const std::string& cls) {
  return cls == "substantiv" || cls == "verb" || cls == "adjektiv" || cls == "adverb";
}

std::string join(const std::vector<std::string>& items, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out;
}

bool usable_synonym(const std::string& s) {
  return s.find('(') == std::string::npos && s.find(')') == std::string::npos &&
         std::count(s.begin(), s.end(), ' ') <= 1;
}

}  // namespace

std::vector<std::string> class_synonyms(const std::string& word, const std::string& word_class,
                                        const std::vector<std::vector<std::string>>& meanings,
                                        const ClassesOf& classes_of, std::size_t max) {
  std::vector<std::string> out;
  if (!content_class(word_class)) return out;
  std::vector<std::string> own;
  if (const auto* k = classes_of(word))
    for (const auto& c : *k)
      if (content_class(c)) own.push_back(c);
  if (own.empty()) own.push_back(word_class);
  for (const auto& meaning : meanings) {
    std::map<std::string, int> votes;
    for (const auto& s : meaning) {
      if (s.find(' ') != std::string::npos) continue;
      if (const auto* k = classes_of(s))
        for (const auto& c : own)
          if (k->count(c)) ++votes[c];
    }
    std::string chosen;
    int best = 0;
    for (const auto& c : own)
      if (votes[c] > best) {
        best = votes[c];
        chosen = c;
      }
    if (best == 0 && own.size() == 1) chosen = own[0];
    if (chosen != word_class) continue;
    for (const auto& s : meaning) {
      if (out.size() == max) return out;
      if (!usable_synonym(s) || std::find(out.begin(), out.end(), s) != out.end()) continue;
      if (s.find(' ') == std::string::npos)
        if (const auto* k = classes_of(s); k && !k->count(word_class)) continue;
      out.push_back(s);
    }
  }
  return out;
}

bool derivation_suffix(const std::string& tail, bool head_is_noun) {
  return !head_is_noun && (tail == "skap" || tail == "bar");
}

std::optional<CompoundParts> compound_parts(const std::string& word, const std::string& word_class,
                                            const std::function<bool(const std::string&, const std::string&)>& is_headword,
                                            const std::function<bool(const std::string&)>& is_verb) {
  if (word_class != "substantiv" && word_class != "verb" && word_class != "adjektiv") return std::nullopt;
  const auto cps = unicode::decode(word);
  if (cps.size() < 7) return std::nullopt;
  // A noun made from a verb ("skolering" of «skolere», "planlegning" of «planlegge») and a
  // participle ("sigende" of «sige») are derivations, not compounds.
  const std::string text(word);
  for (const char* suffix : {"ing", "ning", "ende", "sel"}) {
    const std::string sfx(suffix);
    if (text.size() > sfx.size() + 2 && text.compare(text.size() - sfx.size(), sfx.size(), sfx) == 0 &&
        is_verb(text.substr(0, text.size() - sfx.size()) + "e"))
      return std::nullopt;
  }
  // "for" and "fore" begin derivations more often than compounds ("forgift", "foreskrive"),
  // so a word that starts with them is not split at all.
  const auto prefix = [](const std::string& h) { return h == "for" || h == "fore"; };
  const auto known_head = [&](const std::string& h) {
    return is_headword(h, "substantiv") || is_headword(h, "verb") || is_headword(h, "adjektiv");
  };
  // The longest first part first, as the program's own compound analysis does: "sykehus" and
  // "eier" in "sykehuseier", not "syke" and "huseier".
  for (std::size_t cut = cps.size() - 3; cut >= 3; --cut) {
    const std::string tail = unicode::encode(std::u32string_view(cps).substr(cut));
    if (!is_headword(tail, word_class)) continue;
    const auto head_cps = std::u32string_view(cps).substr(0, cut);
    if (head_cps.back() == U'-') return CompoundParts{unicode::encode(head_cps.substr(0, cut - 1)), tail};
    const std::string head = unicode::encode(head_cps);
    if (prefix(head)) return std::nullopt;
    if (known_head(head))
      return derivation_suffix(tail, is_headword(head, "substantiv")) ? std::nullopt
                                                                       : std::optional(CompoundParts{head, tail});
    if ((head_cps.back() == U's' || head_cps.back() == U'e') && cut > 3) {
      const std::string bare = unicode::encode(head_cps.substr(0, cut - 1));
      if (prefix(bare)) return std::nullopt;
      // The letter may start the last part instead of joining: "tre" and "slag" in "treslag",
      // not "tre" and "lag".
      const std::string longer = unicode::encode(std::u32string_view(cps).substr(cut - 1));
      const bool starts_tail = is_headword(longer, word_class);
      // A joining "s" may follow a noun in -e ("riks" of «rike», not «rik»).
      if (head_cps.back() == U's' && !starts_tail && !is_headword(bare, "substantiv") &&
          is_headword(bare + "e", "substantiv"))
        return CompoundParts{bare + "e", tail};
      if (known_head(bare)) return CompoundParts{bare, starts_tail ? longer : tail};
    }
  }
  return std::nullopt;
}

std::string compose_definition(const ArticleFacts& f) {
  std::string line = "1. " + f.word_class;
  if (!f.gender.empty()) line += ", " + f.gender;
  if (!f.name_kind.empty()) line += " (" + f.name_kind + ")";
  line += ".";
  const std::size_t bare = line.size();
  if (f.parts) {
    line += " Sammensatt av «" + f.parts->head + "» og «" + f.parts->tail + "».";
  }
  if (!f.english.empty()) line += " Engelsk: " + join(f.english, ", ") + ".";
  if (!f.synonyms.empty()) line += " Liknende ord: " + join(f.synonyms, ", ") + ".";
  if (!f.other_forms.empty()) line += " " + f.other_label + ": " + join(f.other_forms, ", ") + ".";
  if (line.size() == bare) line += std::string(" ") + kNoExplanation;
  return line;
}

}  // namespace lumora::lexicon
