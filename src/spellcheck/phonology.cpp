/*
 * Turns a written Norwegian word into upper-case sound keys, so that spellings which sound alike
 * share one. phonetic_key reads an initial cluster through one of four rule tables, folds the rest
 * and collapses runs. phonetic_variants gathers the mode-0 main key first, then the keys of other
 * cluster readings, of respellings and of edits to that key, each once. voicing_variant swaps
 * consonants in a finished key.
 */
#include "spellcheck/phonology.h"

#include <algorithm>

#include "core/unicode.h"
#include "spellcheck/text.h"

namespace lumora::spellcheck {

namespace {

// `replacement` holds the upper-case sound first, then any lower-case letters of the pattern that
// are kept.
struct ClusterRule {
  std::string_view pattern;
  std::string_view replacement;
};

// The initial-cluster readings, tried left to right; the first matching prefix is replaced.
// Mode 0 is the ordinary reading; modes 1 to 3 read the cluster as a sound it is confused with.
constexpr ClusterRule kMode0[] = {{"skj", "SJ"}, {"sj", "SJ"}, {"kj", "XJ"},
                                  {"ki", "Xi"},  {"ky", "Xy"}, {"kø", "Xø"}};
constexpr ClusterRule kMode1[] = {{"skj", "XJ"}, {"sj", "XJ"}, {"kj", "SJ"}, {"gj", "XJ"}, {"j", "XJ"}};
constexpr ClusterRule kMode2[] = {{"skj", "SK"}, {"sj", "SK"}, {"kj", "SK"}};
constexpr ClusterRule kMode3[] = {{"skj", "GJ"}, {"sj", "GJ"}, {"kj", "GJ"}, {"gj", "J"}, {"j", "GJ"}};

// Replaces the first pattern that prefixes `text` and splits the outcome into `head`, its leading
// upper-case letters, and `rest`. For "køl" in mode 0, five rules fail, "kø" matches, head becomes
// "X" and rest "øl". On false, head and rest are left untouched.
template <std::size_t N>
bool apply_cluster(std::string_view text, const ClusterRule (&rules)[N], std::string& head, std::string& rest) {
  for (const auto& r : rules) {
    if (text.starts_with(r.pattern)) {
      // Only the upper-case part is protected from folding; a kept vowel ("Xø") is folded.
      auto upper_len = static_cast<std::size_t>(
          std::find_if(r.replacement.begin(), r.replacement.end(), [](char c) { return !(c >= 'A' && c <= 'Z'); }) -
          r.replacement.begin());
      head.assign(r.replacement.substr(0, upper_len));
      rest.assign(r.replacement.substr(upper_len));
      rest.append(text.substr(r.pattern.size()));
      return true;
    }
  }
  return false;
}

// Drops empty keys and duplicates but keeps insertion order, so the first key added stays first.
void add_key(std::vector<std::string>& keys, std::string key) {
  if (key.empty()) return;
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
  keys.push_back(std::move(key));
}

std::string replace_first(std::string_view s, std::string_view from, std::string_view to) {
  std::string out(s);
  if (auto pos = out.find(from); pos != std::string::npos) out.replace(pos, from.size(), to);
  return out;
}

}  // namespace

// With no matching cluster, or a mode outside 0 to 3, the whole text is folded. Example: "kjøre"
// in mode 0 gives head "XJ" and rest "øre", folded to "ore", so the key is "XJORE". In mode 2 it
// gives "SKORE".
std::string phonetic_key(std::string_view text, int cluster_mode) {
  std::string head;
  std::string rest;
  bool matched = false;
  switch (cluster_mode) {
    case 0: matched = apply_cluster(text, kMode0, head, rest); break;
    case 1: matched = apply_cluster(text, kMode1, head, rest); break;
    case 2: matched = apply_cluster(text, kMode2, head, rest); break;
    case 3: matched = apply_cluster(text, kMode3, head, rest); break;
    default: break;
  }
  if (!matched) rest.assign(text);

  rest = replace_all(rest, "æ", "e");
  rest = replace_all(rest, "ø", "o");
  rest = replace_all(rest, "å", "o");
  rest = replace_all(rest, "dt", "t");

  // Collapse runs across the whole key: the replaced cluster and the rest meet here.
  std::u32string cps = unicode::decode(head + rest);
  // Only adjacent repeats are removed, before upper-casing, so "takk" and "tak" both give "TAK".
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return unicode::to_upper(unicode::encode(cps));
}

std::string voicing_variant(std::string_view key, bool devoice) {
  std::u32string cps = unicode::decode(key);
  // Keys of one or two code points come back unchanged, and the loop starts at 1, so the first
  // sound never changes. Devoicing "GOD" gives "GOT"; voicing "TAK" gives "TAG".
  if (cps.size() <= 2) return std::string(key);
  for (std::size_t i = 1; i < cps.size(); ++i) {
    char32_t& c = cps[i];
    if (devoice) {
      switch (c) {
        case U'B': c = U'P'; break;
        case U'D': c = U'T'; break;
        case U'G': c = U'K'; break;
        case U'N': c = U'M'; break;
        default: break;
      }
    } else {
      switch (c) {
        case U'D': c = U'B'; break;
        case U'K': c = U'G'; break;
        case U'M': c = U'N'; break;
        case U'P': c = U'B'; break;
        case U'T': c = U'D'; break;
        default: break;
      }
    }
  }
  return unicode::encode(cps);
}

std::vector<std::string> phonetic_variants(std::string_view text) {
  const std::string t = unicode::to_lower(unicode::trim(text));
  if (t.empty()) return {};
  if (t == "å" || t == "og") return {"O"};

  // Silent h before v and j.
  std::string w = t;
  if (w.starts_with("hv") || w.starts_with("hj")) w.erase(0, 1);

  std::vector<std::string> keys;
  // k0 is never empty for a non-empty word, so it stays keys.front(), the key main_phonetic_key
  // returns.
  const std::string k0 = phonetic_key(w, 0);
  add_key(keys, k0);
  // A mode whose rules match no prefix of `w` gives k0 again, which add_key drops.
  for (int mode = 1; mode <= 3; ++mode) add_key(keys, phonetic_key(w, mode));

  const auto contains = [](std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; };

  if (contains(w, "sj") && !contains(w, "skj")) {
    add_key(keys, phonetic_key(replace_all(w, "sj", "skj"), 0));
  } else if (contains(w, "skj")) {
    add_key(keys, phonetic_key(replace_all(w, "skj", "sj"), 0));
  }

  // Silent d and v after l, silent d after n and r.
  if (contains(k0, "L") && !contains(k0, "LD")) {
    // Only the first L gets the added letter, and no variant is made once the key holds an LD
    // anywhere.
    add_key(keys, replace_first(k0, "L", "LD"));
    add_key(keys, replace_first(k0, "L", "LV"));
  }
  if (contains(k0, "N") && !contains(k0, "ND")) add_key(keys, replace_first(k0, "N", "ND"));
  if (k0.ends_with("R")) add_key(keys, k0 + "D");

  if (contains(w, "æ")) {
    add_key(keys, phonetic_key(replace_all(w, "æ", "a"), 0));
  } else if (contains(w, "a")) {
    add_key(keys, phonetic_key(replace_all(w, "a", "e"), 0));
  }

  if (contains(w, "øy")) {
    add_key(keys, phonetic_key(replace_all(w, "øy", "ø"), 0));
    add_key(keys, phonetic_key(replace_all(w, "øy", "au"), 0));
  } else if (contains(w, "au")) {
    add_key(keys, phonetic_key(replace_all(w, "au", "ø"), 0));
    add_key(keys, phonetic_key(replace_all(w, "au", "øy"), 0));
  } else if (contains(w, "ø")) {
    add_key(keys, phonetic_key(replace_all(w, "ø", "y"), 0));
    add_key(keys, phonetic_key(replace_all(w, "ø", "u"), 0));
    add_key(keys, phonetic_key(replace_all(w, "ø", "au"), 0));
  }

  add_key(keys, voicing_variant(k0, true));
  add_key(keys, voicing_variant(k0, false));

  // Only the first matching branch adds a key. For "hvit", w is "vit" and k0 is "VIT"; voicing
  // adds "VID" and this branch adds "VYT", giving {"VIT", "VID", "VYT"}.
  if (contains(k0, "Y")) {
    add_key(keys, replace_all(k0, "Y", "I"));
  } else if (contains(k0, "I")) {
    add_key(keys, replace_all(k0, "I", "Y"));
  } else if (contains(k0, "O")) {
    add_key(keys, replace_first(k0, "O", "U"));
  } else if (contains(k0, "U")) {
    add_key(keys, replace_first(k0, "U", "O"));
  } else if (contains(k0, "E") && !contains(k0, "EI")) {
    add_key(keys, replace_first(k0, "E", "EI"));
  }
  return keys;
}

}  // namespace lumora::spellcheck
