#include "definitions.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

bool derivation_suffix(const std::string& tail, const std::string& word_class, bool head_is_noun, bool joined) {
  if (tail == "løs" || tail == "vis") return true;
  if (tail == "skap" || tail == "dom") return !joined;
  if (tail == "bar") return word_class == "adjektiv" || !head_is_noun;
  return false;
}

namespace {

struct Reading {
  std::string head, tail;
  bool joined = false;
};

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool consonant(char32_t c) {
  return c < 0x80 && std::isalpha(static_cast<int>(c)) && std::string_view("aeiouy").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

std::optional<CompoundParts> compound_parts(const std::string& word, const std::string& word_class,
                                            const CompoundLexicon& lex) {
  if (word_class != "substantiv" && word_class != "verb" && word_class != "adjektiv") return std::nullopt;
  const auto cps = unicode::decode(word);
  if (cps.size() < 7) return std::nullopt;
  const auto& is_headword = lex.is_headword;
  // A noun made from a verb ("skolering" of «skolere», "planlegning" of «planlegge») and a
  // participle ("sigende" of «sige», "stående" of «stå») are derivations, not compounds; so
  // is every noun in "-ering" ("lavering" is no ring).
  const std::string text(word);
  if (word_class == "substantiv" && ends_with(text, "ering")) return std::nullopt;
  for (const char* suffix : {"ing", "ning", "ende", "sel"}) {
    const std::string sfx(suffix);
    if (text.size() <= sfx.size() + 2 || !ends_with(text, sfx)) continue;
    const std::string stem = text.substr(0, text.size() - sfx.size());
    if (lex.is_verb(stem + "e") || (sfx == "ende" && lex.is_verb(stem))) return std::nullopt;
  }
  // "for" and "fore" begin derivations more often than compounds ("forgift", "foreskrive"),
  // so a word that starts with them is not split at all.
  const auto prefix = [](const std::string& h) { return h == "for" || h == "fore"; };
  const auto known_head = [&](const std::string& h) {
    return unicode::length(h) >= 3 &&
           (is_headword(h, "substantiv") || is_headword(h, "verb") || is_headword(h, "adjektiv"));
  };
  const auto text_of = [&](std::size_t from, std::size_t n) {
    return unicode::encode(std::u32string_view(cps).substr(from, n));
  };
  // Every pair the letters allow, the longest first part first.
  std::vector<Reading> readings;
  for (std::size_t cut = cps.size() - 3; cut >= 3; --cut) {
    const std::string tail = text_of(cut, std::u32string::npos);
    if (!is_headword(tail, word_class)) continue;
    const std::string head = text_of(0, cut);
    const char32_t last = cps[cut - 1];
    if (last == U'-') {
      readings.push_back({text_of(0, cut - 1), tail});
      continue;
    }
    if (prefix(head)) return std::nullopt;
    if (known_head(head)) readings.push_back({head, tail});
    if ((last == U's' || last == U'e') && cut > 3) {
      const std::string bare = text_of(0, cut - 1);
      if (prefix(bare)) return std::nullopt;
      // A joining "s" may follow a neuter noun in -e ("riks" of «rike», not «rik»).
      if (last == U's' && !is_headword(bare, "substantiv") && lex.is_neuter_noun && lex.is_neuter_noun(bare + "e"))
        readings.push_back({bare + "e", tail, true});
      else if (known_head(bare))
        readings.push_back({bare, tail, true});
      // A short vowel's consonant doubles before the joining letter: "lamme-" of «lam».
      else if (const auto n = unicode::length(bare); n > 3 && cps[n - 1] == cps[n - 2] && consonant(cps[n - 1]) &&
                                                       known_head(text_of(0, n - 1)))
        readings.push_back({text_of(0, n - 1), tail, true});
    }
    // Three equal consonants are written as two: "slutt" + "tegn" is "sluttegn".
    if (consonant(last) && cps[cut] == last && cps[cut - 2] != last && known_head(head + unicode::encode(std::u32string(1, last))))
      readings.push_back({head + unicode::encode(std::u32string(1, last)), tail});
  }
  if (readings.empty()) return std::nullopt;
  // Last parts the letters also allow, however rare their first parts: each must agree too.
  const auto& is_word = lex.is_word ? lex.is_word : is_headword;
  const std::size_t first_cut = cps.size() - unicode::length(readings.front().tail);
  for (std::size_t cut = first_cut - 1; cut >= 3 && cut + 3 <= cps.size(); --cut) {
    const std::string tail = text_of(cut, std::u32string::npos);
    if (is_word(tail, word_class) && std::none_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.tail == tail; }))
      readings.push_back({"", tail});
  }
  // Another reading agrees with the first when its last part is the same word, or is itself
  // the first one's last part after a known word ("huseier" is «hus» and «eier»).
  // A noun before the joining letter, more used than a first part as written that is no noun.
  if (lex.head_rank && !readings[0].joined && !is_headword(readings[0].head, "substantiv"))
    for (std::size_t i = 1; i < readings.size(); ++i)
      if (readings[i].tail == readings[0].tail && readings[i].joined && is_headword(readings[i].head, "substantiv") &&
          lex.head_rank(readings[i].head) < lex.head_rank(readings[0].head)) {
        std::swap(readings[0], readings[i]);
        break;
      }
  const Reading& first = readings.front();
  const auto agrees = [&](const Reading& r) {
    if (r.tail == first.tail) return true;
    if (!ends_with(r.tail, first.tail)) return false;
    std::string middle = r.tail.substr(0, r.tail.size() - first.tail.size());
    if (known_head(middle)) return true;
    if (ends_with(middle, "s") || ends_with(middle, "e")) middle.pop_back();
    return known_head(middle);
  };
  const auto match = [&](const std::string& tail) { return lex.gloss_match ? lex.gloss_match(tail) : 0; };
  std::optional<Reading> chosen = first;
  if (!std::all_of(readings.begin(), readings.end(), agrees)) {
    chosen.reset();
    for (const auto& r : readings) {
      if (match(r.tail) != 1) continue;
      if (chosen && chosen->tail != r.tail) return std::nullopt;
      if (!chosen) chosen = r;
    }
    if (!chosen || chosen->head.empty()) return std::nullopt;
  }
  if (match(chosen->tail) < 0) return std::nullopt;
  const std::size_t first_letters = cps.size() - unicode::length(chosen->tail);
  if (lex.cognate_prefix >= 5 && lex.cognate_prefix > first_letters) return std::nullopt;
  if (derivation_suffix(chosen->tail, word_class, is_headword(chosen->head, "substantiv"), chosen->joined))
    return std::nullopt;
  return CompoundParts{chosen->head, chosen->tail};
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
