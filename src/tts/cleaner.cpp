/*
 * Turns displayed text into text a speech engine reads well. clean_text_for_speech runs six passes
 * in order: lines joined into sentences, abbreviations and symbols spelt out, remaining
 * superscripts spelt out after their base, stray characters dropped or turned into pauses,
 * citation brackets removed, then web addresses and glued footnote digits removed word by word.
 * The result is cut to kMaxSpeechChars code points.
 */
#include "tts/cleaner.h"

#include <algorithm>

#include <vector>

#include "core/unicode.h"

namespace lumora::tts {

namespace {

namespace u = lumora::unicode;

bool is_sentence_end(char32_t c) {
  return c == '.' || c == ',' || c == '!' || c == '?' || c == ':' || c == ';';
}

// Pass 1: one sentence per line, adjacent repeats dropped.
std::string join_lines(std::string_view text) {
  std::string out;
  std::string last;
  bool have_last = false;
  std::size_t start = 0;
  // The `<=` reads the last line when the text does not end in a newline; a trailing newline gives
  // one empty line, which is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(u::trim(text.substr(start, end - start)));  // a CR before LF is white space
    start = end + 1;
    if (line.empty()) continue;
    const std::u32string cps = u::decode(line);
    // A line without closing punctuation gets a period so the voice pauses. The repeat check runs
    // after that, so "Tittel" followed by "Tittel" is read once.
    if (!is_sentence_end(cps.back())) line.push_back('.');
    if (have_last && line == last) continue;
    if (!out.empty()) out.push_back(' ');
    out += line;
    last = std::move(line);
    have_last = true;
  }
  return out;
}

struct Rule {
  std::string_view from;
  std::string_view to;
};

// Order matters where one pattern holds another ("km²" before "m²").
constexpr Rule kRules[] = {
    {"f.eks.", "for eksempel"},
    {"F.eks.", "For eksempel"},
    {"e.Kr.", "etter Kristus"},
    {"f.Kr.", "før Kristus"},
    {"bl.a.", "blant annet"},
    {"dvs.", "det vil si"},
    {"osv.", "og så videre"},
    {"mfl.", "med flere"},
    {"ca.", "cirka"},
    {"jf.", "jamfør"},
    {"f'(x)", "f derivert av x"},
    {"g'(x)", "g derivert av x"},
    {"f(x)", "f av x"},
    {"g(x)", "g av x"},
    {"km\u00B2", " kvadratkilometer "},
    {"cm\u00B2", " kvadratcentimeter "},
    {"mm\u00B2", " kvadratmillimeter "},
    {"m\u00B2", " kvadratmeter "},
    {"cm\u00B3", " kubikkcentimeter "},
    {"m\u00B3", " kubikkmeter "},
    {"^2", " i andre "},
    {"^3", " i tredje "},
    {"\u2265", " større enn eller lik "},
    {">=", " større enn eller lik "},
    {"\u2264", " mindre enn eller lik "},
    {"<=", " mindre enn eller lik "},
    {"\u2260", " er ulik "},
    {"!=", " er ulik "},
    {"\u2248", " tilnærmet lik "},
    {"\u00B1", " pluss minus "},
    {"\u00D7", " ganger "},
    {"\u00F7", " delt på "},
    {"\u221A", " kvadratroten av "},
    {"\u03C0", " pi "},
    {"\u0394", " delta "},
    {"\u221E", " uendelig "},
    {"\u00B0C", " grader celsius "},
    {"\u2030", " promille "},
    {"%", " prosent "},
    {" = ", " er lik "},
    {" + ", " pluss "},
    {" - ", " minus "},
};

// Runs after the rules, so "km²" is already spelt out; here "x²" becomes "x i andre ". A ² after
// any other character is dropped later by is_dropped.
std::string superscripts(std::string text) {
  static constexpr std::string_view kBases = "xyzabcrnt234567890";
  for (char base : kBases) {
    const std::string b(1, base);
    text = replace_all(text, b + "\u00B2", b + " i andre ");
    text = replace_all(text, b + "\u00B3", b + " i tredje ");
  }
  return text;
}

bool is_dropped(char32_t c) {
  switch (c) {
    case '"': case '#': case '*': case '`':
    case 0x201C: case 0x201D: case 0x00AB: case 0x00BB: case 0x2022: case 0x25AA: case 0x25B8:
    case 0x00AD: case 0x00B2: case 0x00B3: case 0x00B9: case 0x2070:
      return true;
    default:
      break;
  }
  if (c >= 0x2074 && c <= 0x2089) return true;
  if (c < 0x20 && c != '\n') return true;
  return c >= 0x7F && c <= 0x9F;
}

// Pass 4.
std::u32string filter_characters(std::u32string_view in) {
  std::u32string out;
  out.reserve(in.size());
  for (char32_t c : in) {
    // Dashes and semicolons become a sentence break and parentheses a short pause: "(se side 4)"
    // becomes ", se side 4, ".
    if (c == 0x2013 || c == 0x2014 || c == ';') {
      out += U". ";
    } else if (c == '(' || c == ')') {
      out += U", ";
    } else if (!is_dropped(c)) {
      out.push_back(c);
    }
  }
  return out;
}

// Folds only ASCII A–Z, enough for the two fixed words it compares.
bool equals_ascii_ci(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char32_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

bool is_citation(std::u32string_view inside) {
  // "1, 2" and "3-5" count as citations; "x" does not.
  if (inside.empty() || inside.size() > 15) return false;
  if (equals_ascii_ci(inside, U"citation needed") || equals_ascii_ci(inside, U"kilde")) return true;
  for (char32_t c : inside) {
    if (!((c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-' || c == '.')) return false;
  }
  return true;
}

// Pass 5: "[3]", "[1, 2]", "[kilde]" go; other brackets stay.
std::u32string drop_citations(std::u32string_view in) {
  std::u32string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] == '[') {
      // A citation holds at most 15 characters, so the closing bracket is looked for only that
      // far: a text full of "[" must stay linear, not scan to its end once per bracket.
      const std::size_t close = in.substr(0, std::min(in.size(), i + 17)).find(']', i + 1);
      if (close != std::u32string_view::npos && is_citation(in.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out.push_back(in[i]);
    ++i;
  }
  return out;
}

bool is_tail_char(char32_t c) {
  return c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

bool starts_with(std::u32string_view s, std::u32string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Pass 6: web addresses go, footnote digits glued to a word ("Oslo2.") go.
std::u32string treat_words(std::u32string_view in) {
  std::u32string out;
  for (std::u32string_view word : split_words(in)) {
    if (starts_with(word, U"http://") || starts_with(word, U"https://") || starts_with(word, U"file://")) continue;

    std::size_t core_end = word.size();
    while (core_end > 0 && is_tail_char(word[core_end - 1])) --core_end;
    std::u32string_view core = word.substr(0, core_end);
    std::u32string_view tail = word.substr(core_end);
    std::u32string kept(word);
    if (!core.empty()) {
      std::size_t digits_start = core.size();
      while (digits_start > 0 && core[digits_start - 1] >= '0' && core[digits_start - 1] <= '9') --digits_start;
      const std::size_t digits = core.size() - digits_start;
      std::u32string_view stem = core.substr(0, digits_start);
      // One to three digits after a stem with at least two letters, ending in a letter or
      // punctuation, are dropped. "Oslo2." becomes "Oslo.", while "år2020" (four digits) and "a1"
      // (one letter) stay.
      if (digits >= 1 && digits <= 3 && !stem.empty()) {
        std::size_t letters = 0;
        for (char32_t c : stem) letters += u::is_alphabetic(c) ? 1 : 0;
        const char32_t last = stem.back();
        if (letters >= 2 && (u::is_alphabetic(last) || is_tail_char(last))) {
          kept = std::u32string(stem);
          kept += tail;
        }
      }
    }
    // Rejoining with single spaces also collapses the extra spaces the rules add.
    if (!out.empty()) out.push_back(' ');
    out += kept;
  }
  return out;
}

}  // namespace

// Splits on runs of white space and returns no empty word, so an empty or all-space text gives
// none.
std::vector<std::u32string_view> split_words(std::u32string_view text) {
  std::vector<std::u32string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && u::is_white_space(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !u::is_white_space(text[j])) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string clean_text_for_speech(std::string_view text) {
  std::string s = join_lines(text);
  // Each rule replaces across the whole text before the next. Spaced operators such as " - " match
  // only with spaces around them, so hyphenated words keep their hyphen.
  for (const Rule& r : kRules) s = replace_all(s, r.from, r.to);
  s = superscripts(std::move(s));
  std::u32string cps = treat_words(drop_citations(filter_characters(u::decode(s))));
  // The text is cut by code points after decoding, so the limit cannot split a UTF-8 sequence.
  if (cps.size() > kMaxSpeechChars) cps.resize(kMaxSpeechChars);
  return u::encode(cps);
}

}  // namespace lumora::tts
