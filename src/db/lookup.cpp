#include "db/lookup.h"

#include <nlohmann/json.hpp>

#include "db/antonyms.h"
#include "db/commands.h"
#include "db/compound/compound.h"
#include "db/cross_refs.h"
#include "db/lexicon.h"
#include "spellcheck/inflections.h"
#include "spellcheck/text.h"

namespace lumora::db {
namespace {

constexpr std::int64_t kUnknownRank = 999999;

// The headword a pupil most likely means. A spelling matched as typed (a headword, case aside,
// or an inflected form) comes before one matched only through the æ/ø/å folding ("har" is a
// form of "ha" before it is "hår" folded); a name matched only case aside stands with the
// folded matches ("pa" is "på" before it is "PA"). An imperative or genitive row waits behind
// those when a headword spelt so is among the 5,000 most used of its standard ("hjelp" is the
// noun, "paris" the city; but "hold" is the imperative of "holde", since the noun is rare);
// "oppslagsord" rows come after every real headword. Within one step the preferred written
// standard comes first, then the most frequent reading (the lexicon's ranks put the reading
// pupils mean first: "kan" is «kunne»).
constexpr const char* kPickSql =
    "SELECT id FROM ( SELECT id, language, CASE WHEN word_class = 'oppslagsord' THEN 4 WHEN word != ?1 AND "
    "word_class IN ('egennavn', 'forkortelse') THEN 2 ELSE 1 END AS prio, frequency_rank FROM lemmata WHERE "
    "lower(word) = ?1 UNION ALL SELECT l.id, l.language, CASE WHEN i.tag IN ('imp', 'gen') AND EXISTS (SELECT 1 "
    "FROM lemmata o WHERE lower(o.word) = ?1 AND o.language = l.language AND o.word_class != 'oppslagsord' AND "
    "o.frequency_rank <= 5000) THEN 3 ELSE 1 END AS prio, l.frequency_rank FROM inflections i JOIN lemmata l ON "
    "l.id = i.lemma_id WHERE i.norm_form = ?1 UNION ALL SELECT id, language, CASE WHEN word_class = 'oppslagsord' "
    "THEN 5 ELSE 2 END AS prio, frequency_rank FROM lemmata WHERE norm_word = ?1 ) ORDER BY prio ASC, CASE WHEN "
    "?2 = 'nno' AND language = 'nno' THEN 0 WHEN ?2 = 'nob' AND language = 'nob' THEN 0 WHEN (?2 IS NULL OR ?2 = "
    "'all') AND language = 'nob' THEN 0 ELSE 1 END ASC, frequency_rank ASC LIMIT 1";

constexpr const char* kArticleSql =
    "SELECT l.id, l.word, l.norm_word, l.phonetic_key, l.language, l.word_class, l.gender, l.frequency_rank, "
    "d.definition, d.examples, d.synonyms, d.dyslexia_note FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.id = ?1 LIMIT 1";

constexpr const char* kInflectionsSql = "SELECT form, tag FROM inflections WHERE lemma_id = ?1 ORDER BY id ASC";

// The chosen headword's id; none when nothing matches or the query cannot run at all.
std::optional<std::int64_t> pick_headword(const Lexicon& lexicon, const std::string& q,
                                          const std::optional<std::string>& language) {
  auto stmt = prepare(lexicon, kPickSql);
  if (!stmt) return std::nullopt;
  Statement& s = stmt.value();
  if (!s.bind_text(1, q) || !(language ? s.bind_text(2, *language) : s.bind_null(2))) return std::nullopt;
  if (s.step() != Statement::Step::Row) return std::nullopt;
  return s.int64(0);
}

std::vector<std::string> text_list_column(const Statement& s, int column) {
  return parse_text_list(s.text(column).value_or(default_json_list()));
}

}  // namespace

std::vector<std::string> parse_text_list(std::string_view json) {
  const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_array()) return {};
  std::vector<std::string> items;
  items.reserve(doc.size());
  for (const auto& el : doc) {
    if (!el.is_string()) return {};
    items.push_back(el.get<std::string>());
  }
  return items;
}

Result<std::optional<LexiconEntry>> lookup_word(const std::filesystem::path& db, const std::string& word,
                                                const std::optional<std::string>& language) {
  auto opened = open_lexicon(db);
  if (!opened) return Err{opened.error()};
  const Lexicon& lexicon = opened.value();
  const std::string q = spellcheck::trim_lower(word);
  if (q.empty()) return std::optional<LexiconEntry>();

  // A failed pick is not shown: the word may still be a compound the lexicon does not list.
  const auto id = pick_headword(lexicon, q, language);
  if (!id) return unless_damaged(lexicon, analyse_compound(lexicon, q));

  auto article = prepare(lexicon, kArticleSql);
  if (!article) return Err{article.error()};
  Statement& a = article.value();
  if (!a.bind_int64(1, *id)) return Err{lexicon.error_text()};
  switch (a.step()) {
    case Statement::Step::Error: return Err{*lexicon.damage()};
    case Statement::Step::Done: return std::optional<LexiconEntry>();
    case Statement::Step::Row: break;
  }

  LexiconEntry e;
  e.id = *id;
  e.word = a.text(1).value_or("");
  e.norm_word = a.text(2).value_or("");
  e.phonetic_key = a.text(3).value_or("");
  e.language = a.text(4).value_or("");
  e.word_class = a.text(5).value_or("");
  e.gender = a.text(6);
  e.frequency_rank = a.int64(7).value_or(kUnknownRank);
  e.definition = a.text(8).value_or("");
  e.examples = text_list_column(a, 9);
  e.synonyms = text_list_column(a, 10);
  e.dyslexia_note = a.text(11);

  auto forms = prepare(lexicon, kInflectionsSql);
  if (!forms) return Err{forms.error()};
  Statement& f = forms.value();
  if (!f.bind_int64(1, *id)) return Err{lexicon.error_text()};
  while (f.step() == Statement::Step::Row) {
    auto form = f.text(0);
    auto tag = f.text(1);
    if (form && tag) e.inflections.push_back({std::move(*form), std::move(*tag)});
  }
  if (e.inflections.empty())
    e.inflections = spellcheck::generate_inflections(e.word, e.word_class, e.gender, e.language);

  e.antonyms = find_antonyms(lexicon, e.word, e.word_class);
  e.cross_refs = find_cross_refs(lexicon, e.word, e.word_class, e.language, e.synonyms);
  return unless_damaged(lexicon, std::optional<LexiconEntry>(std::move(e)));
}

}  // namespace lumora::db
