/*
 * Decides which headword takes a spelling's count when several share it. MeantReadings holds two
 * tab-joined string tables that must be filled before any query: gold readings from the hand-made
 * list (read_gold_list, add_gold) and headwords with a written article (add_written). takers
 * narrows a candidate list by gold, then written, then a verb-over-noun rule. must_outrank applies
 * a similar precedence to a pair of headwords, and add_pronoun_forms rewrites pronoun form lists
 * in place.
 */
#include "readings.h"

#include <algorithm>

#include "core/unicode.h"
#include "sources.h"

namespace lumora::lexicon {
namespace {

// Nested calls build three-part keys, e.g. key("nob", key("løpe", "verb")) gives
// "nob\tløpe\tverb".
std::string key(const std::string& a, const std::string& b) { return a + '\t' + b; }

}  // namespace

void MeantReadings::add_gold(const std::string& lang, const std::string& form, const std::string& word,
                             const std::string& cls) {
  // One form may map to several headwords; adding the same reading twice leaves one entry in the
  // set.
  gold_[key(lang, form)].insert(key(word, cls));
}

void MeantReadings::add_written(const std::string& lang, const std::string& word, const std::string& cls) {
  written_.insert(key(lang, key(word, cls)));
}

bool MeantReadings::written(const std::string& lang, const std::string& word, const std::string& cls) const {
  return written_.count(key(lang, key(word, cls))) > 0;
}

bool MeantReadings::gold(const std::string& lang, const std::string& form, const std::string& word,
                         const std::string& cls) const {
  auto it = gold_.find(key(lang, form));
  return it != gold_.end() && it->second.count(key(word, cls)) > 0;
}

bool MeantReadings::has_gold(const std::string& lang, const std::string& form) const {
  return gold_.count(key(lang, form)) > 0;
}

// Each key is split back at its first tab. The result is sorted so its order does not depend on
// the unordered map's iteration.
std::vector<std::vector<std::string>> MeantReadings::gold_readings() const {
  std::vector<std::vector<std::string>> out;
  for (const auto& [lf, readings] : gold_) {
    const auto t = lf.find('\t');
    for (const auto& wc : readings) {
      const auto u = wc.find('\t');
      out.push_back({lf.substr(0, t), lf.substr(t + 1), wc.substr(0, u), wc.substr(u + 1)});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::size_t> MeantReadings::takers(const std::vector<Headword>& words, const std::string& lang,
                                               const std::string& form,
                                               const std::vector<std::size_t>& candidates) const {
  // With zero or one candidate there is nothing to choose, so the list comes back unchanged.
  if (candidates.size() < 2) return candidates;
  const auto keep = [&](auto pred) {
    std::vector<std::size_t> out;
    for (auto i : candidates)
      if (pred(words[i])) out.push_back(i);
    return out;
  };
  // Each step returns only when it keeps at least one candidate. A later rule is reached only when
  // every earlier one names none of the candidates.
  if (auto g = keep([&](const Headword& h) { return gold(lang, form, h.word, h.word_class); }); !g.empty()) return g;
  if (auto w = keep([&](const Headword& h) { return written(lang, h.word, h.word_class); }); !w.empty()) return w;
  // Compares the lower-cased present form with `form`, so `form` must already be lower case to
  // match.
  const auto present_of_verb = [&](const Headword& h) {
    if (h.word_class != "verb") return false;
    for (const auto& f : h.forms)
      if (f.tag == "pres" && unicode::to_lower(f.form) == form) return true;
    return false;
  };
  const bool verb = std::any_of(candidates.begin(), candidates.end(), [&](auto i) { return present_of_verb(words[i]); });
  if (verb) {
    // Example: for "elsker", verb "elske" has present "elsker", so the noun "elsker" is dropped
    // and all other candidates stay. If only that noun would remain, the filter is not applied.
    auto v = keep([&](const Headword& h) { return !(h.word_class == "substantiv" && unicode::to_lower(h.word) == form); });
    if (!v.empty()) return v;
  }
  return candidates;
}

bool read_gold_list(const std::string& path, const std::string& lang, MeantReadings& out) {
  // A missing, empty or header-only file gives no rows and so false. Rows lacking any of the three
  // columns are skipped without error.
  auto rows = read_tsv(path);
  if (rows.empty()) return false;
  for (auto& r : rows)
    if (!r["form"].empty() && !r["headword"].empty() && !r["word_class"].empty())
      out.add_gold(lang, r["form"], r["headword"], r["word_class"]);
  return true;
}

std::size_t add_pronoun_forms(std::vector<Headword>& words) {
  struct Pronoun {
    const char* lang;
    const char* subject;
    const char* object;
  };
  // Nynorsk "vi" and "me" both map to "oss", so both headwords get it as their object form.
  static const Pronoun table[] = {
      {"nob", "jeg", "meg"}, {"nob", "du", "deg"},   {"nob", "han", "ham"}, {"nob", "hun", "henne"},
      {"nob", "vi", "oss"},  {"nob", "de", "dem"},   {"nno", "eg", "meg"},  {"nno", "du", "deg"},
      {"nno", "ho", "henne"}, {"nno", "vi", "oss"},  {"nno", "me", "oss"},  {"nno", "de", "dykk"},
  };
  std::size_t added = 0;
  for (auto& h : words) {
    if (h.word_class != "pronomen") continue;
    if (h.word == "seg") {
      // The reflexive loses every form not spelt "seg" and is not matched against the table.
      std::erase_if(h.forms, [](const TaggedForm& f) { return f.form != "seg"; });
      continue;
    }
    for (const auto& p : table) {
      if (h.language != p.lang || h.word != p.subject) continue;
      // Existing copies of both spellings are removed first, so each appears exactly once as the
      // first two rows, tagged "subj" and "obj". `added` rises by one per matched table row.
      std::erase_if(h.forms, [&](const TaggedForm& f) { return f.form == p.object || f.form == p.subject; });
      h.forms.insert(h.forms.begin(), {{"subj", p.subject, ""}, {"obj", p.object, ""}});
      ++added;
    }
  }
  return added;
}

bool written_in_capitals(const std::string& word) {
  // Unlike is_all_caps, a single letter qualifies: "I" passes. A word without letters such as "1"
  // fails, since its lower and upper case are equal.
  return !word.empty() && unicode::to_upper(word) == word && unicode::to_lower(word) != word;
}

namespace {

bool function_class(const std::string& cls) {
  return cls == "pronomen" || cls == "determinativ" || cls == "preposisjon" || cls == "konjunksjon" ||
         cls == "subjunksjon" || cls == "infinitivsmerke" || cls == "tallord";
}

}  // namespace

bool must_outrank(const Headword& meant, bool written_meant, const Headword& other, bool written_other,
                  const std::string& spelling) {
  // The checks are alternatives: any one holding returns true. A written reading beats an
  // unwritten one whatever the classes.
  if (written_meant && !written_other) return true;
  if (function_class(meant.word_class) && !function_class(other.word_class)) return true;
  // Example: for spelling "kjenner", verb "kjenne" with present "kjenner" must outrank the noun
  // "kjenner". A noun whose own spelling differs from `spelling` does not trigger this.
  if (meant.word_class == "verb" && other.word_class == "substantiv" && unicode::to_lower(other.word) == spelling)
    for (const auto& f : meant.forms)
      if (f.tag == "pres" && unicode::to_lower(f.form) == spelling) return true;
  return false;
}

}  // namespace lumora::lexicon
