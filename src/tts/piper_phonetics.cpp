/*
 * Respells cleaned text word by word for the Norwegian neural voice, then shapes it into the line
 * the engine reads from standard input. Each word is looked up first in a small fixed table, then
 * in the process-wide pronunciation map. The map is parsed once from the compiled-in list.
 * Capitals are restored where a sentence starts or the original word began with an upper-case
 * letter. prepare_piper_text ties these steps together and adds the final punctuation and newline.
 */
#include "tts/piper_phonetics.h"

#include <unicode/uchar.h>

#include "core/unicode.h"
#include "tts/cleaner.h"

namespace lumora::tts {

namespace {

namespace u = lumora::unicode;

struct Fixed {
  std::string_view word;
  std::string_view respelling;
};

// Looked up before the pronunciation map, so these respellings win over any entry in the list for
// the same key.
constexpr Fixed kFixedWords[] = {
    {"og", "å"},     {"om", "åmm"},   {"som", "såmm"}, {"rom", "råmm"},      {"tom", "tåmm"},
    {"dom", "dåmm"}, {"det", "de"},   {"med", "me"},   {"ved", "ve"},        {"hva", "va"},
    {"hvem", "vemm"}, {"hvor", "vor"}, {"hvordan", "vordan"}, {"bokmål", "bukmål"},
};

// A linear search with exact, case-sensitive matching. Callers pass a lower-cased key.
const std::string_view* fixed_respelling(std::string_view key) {
  for (const Fixed& f : kFixedWords) {
    if (f.word.size() == key.size() && f.word == key) return &f.respelling;
  }
  return nullptr;
}

// Upper-cases only the first code point, so "åmm" becomes "Åmm". An empty text comes back
// unchanged.
std::string upper_first(const std::string& core) {
  std::u32string cps = u::decode(core);
  if (cps.empty()) return core;
  std::string out = u::to_upper(u::encode(std::u32string_view(cps).substr(0, 1)));
  out += u::encode(std::u32string_view(cps).substr(1));
  return out;
}

// A colon also starts a new sentence, so the word after it is capitalised.
bool starts_sentence_after(char32_t last) { return last == '.' || last == '!' || last == '?' || last == ':'; }

// The core runs from the first to the last alphabetic character. Punctuation around it is kept as
// it stands. For example, "(hva," splits into "(", "hva" and ",", and becomes "(va,". A token with
// no letters is looked up whole as its core.
std::string respell_token(std::u32string_view token, bool sentence_start) {
  std::size_t first = token.size(), last = 0;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (u::is_alphabetic(token[i])) {
      if (first == token.size()) first = i;
      last = i;
    }
  }
  std::u32string_view lead, core, trail;
  if (first == token.size()) {
    core = token;
  } else {
    lead = token.substr(0, first);
    core = token.substr(first, last - first + 1);
    trail = token.substr(last + 1);
  }
  const std::string core_text = u::encode(core);
  const std::string key = u::to_lower(core_text);
  std::string new_core = core_text;
  if (const auto* fixed = fixed_respelling(key)) {
    new_core = std::string(*fixed);
  } else {
    const auto& map = load_pronunciation_map();
    if (auto it = map.find(key); it != map.end()) new_core = it->second;
  }
  // Only the original core's first letter decides the capital. A respelling of "Hva" becomes "Va".
  const bool upper = !core.empty() && u_isUUppercase(static_cast<UChar32>(core.front()));
  if (sentence_start || upper) new_core = upper_first(new_core);
  return u::encode(lead) + new_core + u::encode(trail);
}

}  // namespace

PronunciationMap parse_pronunciation_list(std::string_view text) {
  PronunciationMap map;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    // Uses operator[], so a repeated key overwrites the earlier value.
    map[std::string(u::trim(line.substr(0, tab)))] = std::string(u::trim(line.substr(tab + 1)));
  }
  return map;
}

const PronunciationMap& load_pronunciation_map() {
  // Built once on first use, shared read-only afterwards; never destroyed.
  static const PronunciationMap* map = new PronunciationMap(parse_pronunciation_list(pronunciation_list_text()));
  return *map;
}

std::string respell_for_piper(std::string_view text) {
  const std::u32string cps = u::decode(text);
  std::string out;
  bool sentence_start = true;
  // Tokens are joined with single spaces, so runs of white space in the input collapse to one.
  for (std::u32string_view token : split_words(cps)) {
    if (!out.empty()) out.push_back(' ');
    out += respell_token(token, sentence_start);
    sentence_start = starts_sentence_after(token.back());
  }
  return out;
}

std::string prepare_piper_text(std::string_view cleaned) {
  std::string text(u::trim(respell_for_piper(u::trim(cleaned))));
  // A single word that starts with s and a consonant cluster gets an extra leading "s". For
  // example, "ski" becomes "sski". "skj" is excluded.
  if (text.find(' ') == std::string::npos) {
    const std::string lower = u::to_lower(text);
    if (lower.size() >= 2 && lower[0] == 's') {
      const char c = lower[1];
      const bool cluster = c == 't' || c == 'p' || c == 'l' || c == 'm' || c == 'n' || c == 'v' ||
                           (c == 'k' && (lower.size() < 3 || lower[2] != 'j'));
      if (cluster) text.insert(0, "s");
    }
  }
  const char last = text.empty() ? '\0' : text.back();
  // Text that does not end in . ! or ? gets a full stop, including empty text, which becomes ".".
  if (last != '.' && last != '!' && last != '?') text.push_back('.');
  text.push_back('\n');
  return text;
}

}  // namespace lumora::tts
