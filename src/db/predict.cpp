#include "db/predict.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "db/commands.h"
#include "db/compound/compound.h"
#include "db/lexicon.h"
#include "core/unicode.h"
#include "spellcheck/confusables.h"
#include "spellcheck/distance.h"
#include "spellcheck/phonology.h"
#include "spellcheck/spelling_branch.h"
#include "spellcheck/text.h"

namespace lumora::db {

namespace {

struct MatchText {
  MatchKind kind;
  std::string_view label;
};

// The one place the labels are written; in the order of the enum.
constexpr std::array<MatchText, 10> kMatchTexts = {{
    {MatchKind::Exact, "Eksakt"},
    {MatchKind::ExactSound, "Eksakt lyd"},
    {MatchKind::Prefix, "Prefiks"},
    {MatchKind::VowelVariant, "Vokalvariant"},
    {MatchKind::FoldedPrefix, "Prefiks (æ/ø/å)"},
    {MatchKind::SoundAlike, "Lydlikhet"},
    {MatchKind::Spelling, "Stavemåte"},
    {MatchKind::JoinedCompound, "Samskriving"},
    {MatchKind::Compound, "Sammensatt ord"},
    {MatchKind::Confusable, "Forvekslingsord"},
}};

constexpr bool texts_in_enum_order() {
  for (std::size_t i = 0; i < kMatchTexts.size(); ++i)
    if (static_cast<std::size_t>(kMatchTexts[i].kind) != i) return false;
  return true;
}
static_assert(texts_in_enum_order(), "kMatchTexts must list every kind in enum order");

// Ten ranked, limited sub-selects cast the net: exact word, sound keys, word / folded / key
// prefixes. Their limits apply before the language filter. {P2} and {P1} stand for the column
// of the two short word-prefix branches (see short_prefix_column).
constexpr std::string_view kCandidateSql =
    "SELECT l.id, l.word, l.norm_word, l.phonetic_key, l.language, l.word_class, l.frequency_rank, d.definition "
    "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.id IN ("
    "SELECT id FROM (SELECT id FROM lemmata WHERE word = :word LIMIT 6) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key IN "
    "(:key0, :key1, :key2, :key3, :key4, :key5, :key6, :key7) ORDER BY frequency_rank ASC LIMIT 80) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE word LIKE :word_prefix ORDER BY frequency_rank ASC LIMIT 60) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE norm_word LIKE :folded_prefix ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE :key0_prefix ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE :key1_prefix ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE :key2_prefix ORDER BY frequency_rank ASC LIMIT 40) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE :key3_prefix ORDER BY frequency_rank ASC LIMIT 40) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE {P2} LIKE :two_letters ORDER BY frequency_rank ASC LIMIT 60) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE {P1} LIKE :one_letter ORDER BY frequency_rank ASC LIMIT 80)"
    ") AND (:language IS NULL OR :language = 'all' OR l.language = :language)";

// The statement's sound keys: eight compared whole, the first four also as prefixes.
constexpr std::array<const char*, 8> kKeyParams = {":key0", ":key1", ":key2", ":key3",
                                                    ":key4", ":key5", ":key6", ":key7"};
constexpr std::array<const char*, 4> kKeyPrefixParams = {":key0_prefix", ":key1_prefix", ":key2_prefix",
                                                          ":key3_prefix"};

// How many rows each short prefix matches, counted no further than kCommonPrefixRows.
constexpr const char* kPrefixProbeSql =
    "SELECT count(*) FROM (SELECT 1 FROM lemmata WHERE word LIKE :one_letter LIMIT 1000)";
constexpr std::int64_t kCommonPrefixRows = 1000;

// The one- and two-letter prefix branches want the most frequent of possibly tens of thousands
// of words. For a common prefix, walking the rank index until the limit is reached reads a few
// thousand entries, where the word index would read and sort every match; for a rare prefix
// it is the other way round. "+word" (the same value, not indexable) steers the planner to the
// rank index; the rows chosen are the same either way.
std::string_view short_prefix_column(std::int64_t matches) {
  return matches >= kCommonPrefixRows ? "+word" : "word";
}

std::string candidate_sql(std::string_view two_letter_column, std::string_view one_letter_column) {
  std::string sql(kCandidateSql);
  sql.replace(sql.find("{P2}"), 4, two_letter_column);
  sql.replace(sql.find("{P1}"), 4, one_letter_column);
  return sql;
}

// The rows the spelling branch names, read like the candidate statement's rows. The ids are
// the side file's own integers, never typed text.
constexpr std::string_view kBranchSql =
    "SELECT l.id, l.word, l.norm_word, l.phonetic_key, l.language, l.word_class, l.frequency_rank, d.definition "
    "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.id IN ({IDS}) AND (:language IS NULL OR :language = 'all' OR l.language = :language)";

// How many distinct words the spelling branch hands on, nearest first, then most frequent.
constexpr std::size_t kBranchWords = 30;
// A branch row that no test of the cascade accepts still counts as a spelling slip up to this
// weighted distance.
constexpr float kBranchMaxDistance = 2.0f;
// From this rank on the score's frequency term is at its cap (35000 x 1.35): a rare word.
constexpr std::int64_t kRareRank = 47250;

// The scores of the items that are no lexicon rows.
constexpr float kJoinedCompoundScore = 9.85f;
constexpr float kCompoundScore = 8.35f;
constexpr float kConfusableScore = 9.75f;
constexpr float kConfusableStep = 0.12f;  // less for each later word of the query's list
// A spelling hit scoring this or more is close enough that no compound is offered.
constexpr float kStrongSpellingScore = 8.0f;

// The first `count` code points of `s`.
std::string first_chars(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  std::size_t seen = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
    ++i;
  }
  return std::string(s.substr(0, i));
}

bool prefix_close(std::string_view pk, std::string_view key) {
  const bool prefix = pk.starts_with(key) || key.starts_with(pk);
  const auto diff = pk.size() > key.size() ? pk.size() - key.size() : key.size() - pk.size();
  return prefix && diff <= 2;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fa = static_cast<unsigned char>(a[i]);
    auto fb = static_cast<unsigned char>(b[i]);
    if (fa >= 'A' && fa <= 'Z') fa += 32;
    if (fb >= 'A' && fb <= 'Z') fb += 32;
    if (fa != fb) return false;
  }
  return true;
}

// A headword written in capitals only ("VEM", "NAV"), of two letters or more.
bool all_caps(std::string_view word) {
  const std::string up = unicode::to_upper(word);
  return up == word && unicode::to_lower(word) != word && unicode::length(word) >= 2;
}

float spelling_penalty(float distance) { return 1.25f + 0.45f * distance; }

bool bind_language(Statement& st, const std::optional<std::string>& language) {
  return language ? st.bind_text(":language", *language) : st.bind_null(":language");
}

bool bind_candidate_values(Statement& st, const PredictionQuery& query, const std::optional<std::string>& language) {
  bool bound = bind_language(st, language) && st.bind_text(":word", query.lower) &&
               st.bind_text(":word_prefix", query.lower + "%") && st.bind_text(":folded_prefix", query.folded + "%") &&
               st.bind_text(":two_letters", first_chars(query.lower, 2) + "%") &&
               st.bind_text(":one_letter", first_chars(query.lower, 1) + "%");
  for (std::size_t i = 0; i < kKeyParams.size(); ++i) bound = bound && st.bind_text(kKeyParams[i], query.key(i));
  for (std::size_t i = 0; i < kKeyPrefixParams.size(); ++i)
    bound = bound && st.bind_text(kKeyPrefixParams[i], query.key(i) + "%");
  return bound;
}

std::optional<std::pair<std::int64_t, LexiconCandidate>> read_candidate(const Statement& st) {
  auto id = st.int64(0);
  auto word = st.text(1);
  auto norm = st.text(2);
  auto pk = st.text(3);
  auto lang = st.text(4);
  auto cls = st.text(5);
  auto rank = st.int64(6);
  auto def = st.text(7);
  if (!word || !norm || !pk || !lang || !cls || !rank || !def) return std::nullopt;
  return std::make_pair(id.value_or(0), LexiconCandidate{std::move(*word), std::move(*norm), std::move(*pk),
                                                         std::move(*lang), std::move(*cls), *rank, std::move(*def)});
}

// A suggestion while the list is made; its kind becomes the label only in the answer.
struct Suggestion {
  std::string word;
  std::string language;
  std::string word_class;
  std::string definition;
  MatchKind kind;
  float score;
};

bool strong_hit(const Suggestion& s) {
  return s.kind == MatchKind::Exact || s.kind == MatchKind::ExactSound ||
         (s.kind == MatchKind::Spelling && s.score >= kStrongSpellingScore);
}

// The scored lexicon rows of one prediction: each (word, language) once, the first row wins.
class Candidates {
 public:
  explicit Candidates(const PredictionQuery& query) : query_(query) {}

  // A row of the candidate statement.
  void take_ranked(LexiconCandidate row) { take(std::move(row), false); }
  // A row the spelling branch found: one no test accepts is still a slip within reach.
  void take_branch(LexiconCandidate row) { take(std::move(row), true); }

  // What was typed is a word, or begins a word in use.
  bool begins_a_used_word() const { return begins_a_used_word_; }
  std::vector<Suggestion>& items() { return items_; }

 private:
  void take(LexiconCandidate row, bool from_branch) {
    if (!seen_.emplace(row.word, row.language).second) return;
    std::optional<CandidateMatch> m = match_candidate(row, query_);
    if (!m && from_branch) {
      const float dist = spellcheck::weighted_distance(query_.lower, unicode::to_lower(row.word));
      if (dist <= kBranchMaxDistance) m = CandidateMatch{MatchKind::Spelling, spelling_penalty(dist)};
    }
    if (!m) return;
    if (!from_branch && (m->kind == MatchKind::Exact || ((m->kind == MatchKind::Prefix || m->kind == MatchKind::FoldedPrefix) &&
                                                         row.frequency_rank < kRareRank)))
      begins_a_used_word_ = true;
    items_.push_back({std::move(row.word), std::move(row.language), std::move(row.word_class), std::move(row.definition),
                      m->kind, prediction_score(m->penalty, row.frequency_rank)});
  }

  const PredictionQuery& query_;
  std::vector<Suggestion> items_;
  std::set<std::pair<std::string, std::string>> seen_;
  bool begins_a_used_word_ = false;
};

// The ten sub-selects' rows, in the order SQLite gives them. Fails only when the statement
// cannot be prepared or bound.
Status collect_ranked(const Lexicon& lex, const PredictionQuery& query, const std::optional<std::string>& language,
                            Candidates& out) {
  std::int64_t one_letter_rows = 0;
  if (auto probe = prepare(lex, kPrefixProbeSql); probe.ok()) {
    Statement& p = probe.value();
    if (p.bind_text(":one_letter", first_chars(query.lower, 1) + "%") && p.step() == Statement::Step::Row)
      one_letter_rows = p.int64(0).value_or(0);
  }

  auto prepared = prepare(lex, candidate_sql("word", short_prefix_column(one_letter_rows)));
  if (!prepared.ok()) return Err{prepared.error()};
  Statement& st = prepared.value();
  if (!bind_candidate_values(st, query, language)) return Err{lex.error_text()};
  while (st.step() == Statement::Step::Row)
    if (auto row = read_candidate(st)) out.take_ranked(std::move(row->second));
  return ok_status();
}

// The spelling branch: words one or two edits away that the ranked limits cannot reach. Its
// rows follow the statement's, so a row both find keeps the statement's place. A branch that
// cannot be read adds nothing.
void collect_spelling_branch(const Lexicon& lex, const spellcheck::SpellingIndex& index, const PredictionQuery& query,
                             const std::optional<std::string>& language, Candidates& out) {
  const auto hits = spellcheck::spelling_candidates(index, query.lower, kBranchWords);
  std::string ids;
  for (const auto& h : hits)
    for (auto id : h.ids) {
      if (!ids.empty()) ids += ',';
      ids += std::to_string(id);
    }
  if (ids.empty()) return;
  std::string sql(kBranchSql);
  sql.replace(sql.find("{IDS}"), 5, ids);
  auto branch = prepare(lex, sql);
  if (!branch.ok()) return;
  Statement& bs = branch.value();
  if (!bind_language(bs, language)) return;
  std::map<std::int64_t, LexiconCandidate> rows;
  while (bs.step() == Statement::Step::Row)
    if (auto row = read_candidate(bs)) rows.emplace(row->first, std::move(row->second));
  for (const auto& h : hits)
    for (auto id : h.ids)
      if (auto it = rows.find(id); it != rows.end()) out.take_branch(std::move(it->second));
}

// A compound written apart, or a word with no close hit, may be two known words.
void add_compound(const Lexicon& lex, const PredictionQuery& query, std::vector<Suggestion>& items) {
  if (!query.split && std::any_of(items.begin(), items.end(), strong_hit)) return;
  auto compound = analyse_compound(lex, query.lower);
  if (!compound) return;
  items.push_back({std::move(compound->word), std::move(compound->language), std::move(compound->word_class),
                   std::move(compound->definition), query.split ? MatchKind::JoinedCompound : MatchKind::Compound,
                   query.split ? kJoinedCompoundScore : kCompoundScore});
}

// A suggested word that is easily the wrong one carries the warning before its definition.
void warn_confusables(std::vector<Suggestion>& items) {
  for (auto& item : items) {
    if (const auto* entry = spellcheck::confusable_entry(item.word)) {
      item.definition = std::string(entry->note) + " \u2014 " + item.definition;
      if (item.kind != MatchKind::Exact) item.kind = MatchKind::Confusable;
    }
  }
}

// The words the query itself is easily confused with, each once.
void add_query_confusables(const PredictionQuery& query, std::vector<Suggestion>& items) {
  const auto confusables = spellcheck::confusables_for(query.lower);
  for (std::size_t i = 0; i < confusables.size(); ++i) {
    const auto* e = confusables[i];
    const bool present =
        std::any_of(items.begin(), items.end(), [&](const Suggestion& s) { return ascii_iequal(s.word, e->word); });
    if (present) continue;
    items.push_back({std::string(e->word), std::string(e->language), std::string(e->word_class), std::string(e->note),
                     MatchKind::Confusable, kConfusableScore - kConfusableStep * static_cast<float>(i)});
  }
}

// Best first; equal scores keep their order. At most PREDICTION_LIMIT.
std::vector<PredictionItem> best_first(std::vector<Suggestion> items) {
  std::stable_sort(items.begin(), items.end(), [](const Suggestion& a, const Suggestion& b) { return a.score > b.score; });
  if (items.size() > PREDICTION_LIMIT) items.resize(PREDICTION_LIMIT);
  std::vector<PredictionItem> out;
  out.reserve(items.size());
  for (auto& s : items)
    out.push_back({std::move(s.word), std::move(s.language), std::move(s.word_class), std::move(s.definition),
                   std::string(match_label(s.kind)), s.score});
  return out;
}

}  // namespace

std::string_view match_label(MatchKind kind) { return kMatchTexts[static_cast<std::size_t>(kind)].label; }

std::optional<PredictionQuery> make_prediction_query(std::string_view typed) {
  const std::string t(unicode::trim(typed));
  if (t.empty()) return std::nullopt;
  PredictionQuery query;
  query.keys = spellcheck::phonetic_variants(t);
  query.lower = unicode::to_lower(t);
  query.folded = spellcheck::fold_norm(query.lower);
  query.chars = unicode::length(query.lower);
  query.typed_lower = query.lower == t;
  query.split = query.lower.find_first_of(" -") != std::string::npos;
  return query;
}

std::optional<CandidateMatch> match_candidate(const LexiconCandidate& row, const PredictionQuery& query) {
  const std::string_view q = query.lower;
  const std::string_view n = query.folded;
  const std::vector<std::string>& keys = query.keys;
  const std::string lw = unicode::to_lower(row.word);
  const std::string_view pk = row.phonetic_key;
  const std::size_t lw_chars = unicode::length(lw);
  const std::size_t q_chars = query.chars;
  const float d = static_cast<float>(lw_chars > q_chars ? lw_chars - q_chars : 0);
  const auto later_key = [&](auto&& test) {
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (test(keys[i])) return true;
    return false;
  };

  // An acronym or a shouted name is what the pupil meant only when it was typed with capitals.
  if (lw == q && !(query.typed_lower && all_caps(row.word))) return CandidateMatch{MatchKind::Exact, 0.0f};
  if (!keys.empty() && pk == keys[0]) return CandidateMatch{MatchKind::ExactSound, 0.22f};
  if (later_key([&](const std::string& k) { return pk == k; })) return CandidateMatch{MatchKind::ExactSound, 0.42f};
  if (std::string_view(lw).starts_with(q)) return CandidateMatch{MatchKind::Prefix, 0.45f + std::min(0.09f * d, 0.65f)};
  if (row.norm_word == n) return CandidateMatch{MatchKind::VowelVariant, 0.85f};
  if (std::string_view(row.norm_word).starts_with(n))
    return CandidateMatch{MatchKind::FoldedPrefix, 1.15f + std::min(0.12f * d, 0.85f)};
  if (!keys.empty() && prefix_close(pk, keys[0])) return CandidateMatch{MatchKind::SoundAlike, 1.2f};
  if (later_key([&](const std::string& k) { return prefix_close(pk, k); })) return CandidateMatch{MatchKind::SoundAlike, 1.45f};
  const std::size_t char_diff = lw_chars > q_chars ? lw_chars - q_chars : q_chars - lw_chars;
  if (char_diff <= 2) {
    const float dist = spellcheck::weighted_distance(q, lw);
    if (dist <= 1.8f) return CandidateMatch{MatchKind::Spelling, spelling_penalty(dist)};
  }
  return std::nullopt;
}

float prediction_score(float penalty, std::int64_t frequency_rank) {
  const float r = static_cast<float>(frequency_rank);
  const float f = penalty == 0.0f ? std::min(r / 500000.0f, 0.08f) : std::min(r / 35000.0f, 1.35f);
  return std::max((10.0f - penalty) - f, 0.1f);
}

Result<std::vector<PredictionItem>> predict_words(const std::filesystem::path& db, const std::string& query,
                                                  const std::optional<std::string>& language) {
  const auto q = make_prediction_query(query);
  if (!q) return std::vector<PredictionItem>{};

  auto opened = open_lexicon(db);
  if (!opened.ok()) return Err{opened.error()};
  // A typed wildcard can make the ranked prefix branches walk every headword.
  if (q->lower.find_first_of("%_") != std::string::npos) opened.value().limit_work(kWildcardWorkSteps);
  const Lexicon& lex = opened.value();

  Candidates candidates(*q);
  if (auto ranked = collect_ranked(lex, *q, language, candidates); !ranked.ok()) return Err{ranked.error()};
  // While what was typed is a word, or the start of a word in use, its completions stay as
  // they were: the branch is for text that begins no such word.
  if (!candidates.begins_a_used_word())
    if (const auto* index = spellcheck::shared_spelling_index(db))
      collect_spelling_branch(lex, *index, *q, language, candidates);

  std::vector<Suggestion>& items = candidates.items();
  add_compound(lex, *q, items);
  warn_confusables(items);
  add_query_confusables(*q, items);
  return unless_damaged(lex, best_first(std::move(items)));
}

}  // namespace lumora::db
