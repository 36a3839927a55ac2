/*
 * Builds a dictionary entry for a compound that has no entry of its own. analyse_compound
 * normalises the text and tries each split point with one CompoundPartFinder, whose single
 * prepared statement is reset and rebound per word. It allows a linking "e" or "s" on the head.
 * From the two parts found it assembles a LexiconEntry whose language, class, gender and
 * inflections come from the last part.
 */
#include "db/compound/compound.h"

#include "core/unicode.h"
#include "db/antonyms.h"
#include "spellcheck/text.h"

namespace lumora::db {

namespace {

// The join with definitions means a headword without a definition never counts as a part.
constexpr const char* kPartSql =
    "SELECT l.word, l.language, l.word_class, l.gender, d.definition "
    "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.word = ?1 AND l.word_class IN ('substantiv', 'adjektiv', 'verb') AND l.frequency_rank <= 25000 "
    "ORDER BY l.frequency_rank ASC LIMIT 1";

// Counted in code points after blanks and hyphens are removed.
constexpr std::size_t kMaxChars = 28;

// The first line of a definition, without a carriage return before the line feed.
std::string first_line(const std::string& text) {
  const auto lf = text.find('\n');
  if (lf == std::string::npos) return text;
  std::string line = text.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

CompoundPartFinder::CompoundPartFinder(const Lexicon& lexicon) {
  auto st = prepare(lexicon, kPartSql);
  // If preparing fails, stmt_ stays empty and every find answers none.
  if (st.ok()) stmt_ = std::move(st.value());
}

std::optional<CompoundPart> CompoundPartFinder::find(std::string_view word) {
  if (!stmt_) return std::nullopt;
  Statement& s = *stmt_;
  // Reset before rebinding so the statement can run again after the previous step.
  s.reset();
  if (!s.bind_text(1, word)) return std::nullopt;
  if (s.step() != Statement::Step::Row) return std::nullopt;
  auto w = s.text(0);
  auto lang = s.text(1);
  auto cls = s.text(2);
  auto def = s.text(4);
  if (!w || !lang || !cls || !def) return std::nullopt;
  // Gender (column 3) may be NULL and is kept as an optional.
  return CompoundPart{std::move(*w), std::move(*lang), std::move(*cls), s.text(3), std::move(*def)};
}

std::optional<CompoundPart> find_compound_part(const Lexicon& lexicon, std::string_view word) {
  // Prepares a fresh statement per call; repeated lookups should share one CompoundPartFinder.
  return CompoundPartFinder(lexicon).find(word);
}

std::vector<InflectionItem> compound_inflections(std::string_view compound, const CompoundPart& last) {
  const std::string c(compound);
  std::string stem = c;
  while (!stem.empty() && stem.back() == 'e') stem.pop_back();
  const bool nno = last.language == "nno";
  const std::string masculine = nno ? "ein" : "en";
  const std::string neuter = nno ? "eit" : "et";

  if (last.word_class == "adjektiv") return {{c, "pos_m_f"}, {c + "t", "pos_n"}, {c + "e", "pos_fl"}};
  if (last.word_class == "substantiv") {
    if (last.gender == "n")
      return {{neuter + " " + c, "ent_ubest"}, {stem + "et", "ent_best"}, {c, "fl_ubest"}, {stem + "ene", "fl_best"}};
    if (nno)
      return {{masculine + " " + c, "ent_ubest"}, {stem + "en", "ent_best"}, {stem + "ar", "fl_ubest"},
              {stem + "ane", "fl_best"}};
    // Bokmål masculine "tannbørste" gives "en tannbørste", "tannbørsten", "tannbørster" and
    // "tannbørstene".
    return {{masculine + " " + c, "ent_ubest"}, {stem + "en", "ent_best"}, {stem + "er", "fl_ubest"},
            {stem + "ene", "fl_best"}};
  }
  // Verbs and any other class get only the base form.
  return {{c, "grunnform"}};
}

std::optional<LexiconEntry> analyse_compound(const Lexicon& lexicon, std::string_view text) {
  const std::string t = spellcheck::trim_lower(text);
  // Writing the parts apart lowers the minimum length from 8 to 6 and the shortest part from 4 to
  // 3.
  const bool split = t.find(' ') != std::string::npos || t.find('-') != std::string::npos;
  std::u32string c;
  for (char32_t ch : unicode::decode(t))
    if (ch != U' ' && ch != U'-') c.push_back(ch);

  const std::size_t n = c.size();
  if (n > kMaxChars || n < (split ? 6u : 8u)) return std::nullopt;
  const std::size_t m = split ? 3 : 4;

  CompoundPartFinder finder(lexicon);
  std::optional<CompoundPart> head_part;
  std::optional<CompoundPart> tail_part;
  std::string head;
  // The shortest tail first, so the longest known head wins.
  for (std::size_t s = n - m; s >= m; --s) {
    tail_part = finder.find(unicode::encode(c.substr(s)));
    if (!tail_part) continue;
    head = unicode::encode(c.substr(0, s));
    std::vector<std::string> candidates = {head};
    // A linking letter is tried off: head "arbeids" yields candidates "arbeids", "arbeid" and
    // "arbeide". The check s-1 >= m keeps the shortened head at least m code points long.
    if ((head.ends_with('e') || head.ends_with('s')) && s - 1 >= m) {
      const std::string shortened = head.substr(0, head.size() - 1);
      candidates.push_back(shortened);
      // For a head ending in "e" this would repeat the head itself.
      if (shortened + "e" != head) candidates.push_back(shortened + "e");
    }
    for (const auto& h : candidates) {
      head_part = finder.find(h);
      if (head_part) break;
    }
    // A tail with no matching head lets the loop try the next, longer tail.
    if (head_part) break;
  }
  if (!head_part || !tail_part) return std::nullopt;

  const CompoundPart& H = *head_part;
  const CompoundPart& T = *tail_part;
  const std::string word = unicode::encode(c);

  LexiconEntry e;
  e.id = -1;
  e.word = word;
  e.norm_word = spellcheck::fold_norm(word);
  e.phonetic_key = unicode::to_upper(word);
  e.language = T.language;
  e.word_class = T.word_class;
  e.gender = T.gender;
  e.frequency_rank = 50000;
  e.definition = "Sammensatt norsk ord av «" + H.word + "» (" + first_line(H.definition) + ") og «" + T.word + "» (" +
                 first_line(T.definition) + ").";
  e.examples = {"Ordet «" + word + "» er satt sammen av forleddet «" + H.word + "» og sistelleddet «" + T.word + "»."};
  e.synonyms = {T.word};
  e.antonyms = find_antonyms(lexicon, word, T.word_class);
  // Shows the head as it stood in the text, linking letter included, then the tail word: "ikke
  // «tann børste»".
  e.dyslexia_note = "Samskriving: På norsk skrives sammensatte ord i ett ord uten mellomrom: «" + word + "» (ikke «" +
                    head + " " + T.word + "»).";
  e.inflections = compound_inflections(word, T);
  return e;
}

}  // namespace lumora::db
