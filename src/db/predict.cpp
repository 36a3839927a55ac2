#include "db/predict.h"

#include <algorithm>
#include <map>
#include <optional>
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

// Ten ranked, limited sub-selects cast the net: exact word, sound keys, word / folded / key
// prefixes. Their limits apply before the language filter. {P2} and {P1} stand for the column
// of the two short word-prefix branches (see short_prefix_column).
constexpr std::string_view kCandidateSql =
    "SELECT l.id, l.word, l.norm_word, l.phonetic_key, l.language, l.word_class, l.frequency_rank, d.definition "
    "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.id IN ("
    "SELECT id FROM (SELECT id FROM lemmata WHERE word = ?2 LIMIT 6) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key IN (?5, ?6, ?7, ?8, ?14, ?15, ?16, ?17) "
    "ORDER BY frequency_rank ASC LIMIT 80) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE word LIKE ?3 ORDER BY frequency_rank ASC LIMIT 60) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE norm_word LIKE ?4 ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE ?9 ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE ?10 ORDER BY frequency_rank ASC LIMIT 50) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE ?11 ORDER BY frequency_rank ASC LIMIT 40) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE phonetic_key LIKE ?12 ORDER BY frequency_rank ASC LIMIT 40) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE {P2} LIKE ?13 ORDER BY frequency_rank ASC LIMIT 60) "
    "UNION SELECT id FROM (SELECT id FROM lemmata WHERE {P1} LIKE ?18 ORDER BY frequency_rank ASC LIMIT 80)"
    ") AND (?1 IS NULL OR ?1 = 'all' OR l.language = ?1)";

// How many rows each short prefix matches, counted no further than kCommonPrefixRows.
constexpr const char* kPrefixProbeSql = "SELECT count(*) FROM (SELECT 1 FROM lemmata WHERE word LIKE ?1 LIMIT 1000)";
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

// The rows the spelling branch names, read like the candidate statement's rows. The ids are
// the side file's own integers, never typed text.
constexpr std::string_view kBranchSql =
    "SELECT l.id, l.word, l.norm_word, l.phonetic_key, l.language, l.word_class, l.frequency_rank, d.definition "
    "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
    "WHERE l.id IN ({IDS}) AND (?1 IS NULL OR ?1 = 'all' OR l.language = ?1)";

// How many distinct words the spelling branch hands on, nearest first, then most frequent.
constexpr std::size_t kBranchWords = 30;
// A branch row that no test of the cascade accepts still counts as a spelling slip up to this
// weighted distance.
constexpr float kBranchMaxDistance = 2.0f;
// From this rank on the score's frequency term is at its cap (35000 x 1.35): a rare word.
constexpr std::int64_t kRareRank = 47250;

// A headword written in capitals only ("VEM", "NAV"), of two letters or more.
bool all_caps(std::string_view word) {
  const std::string up = unicode::to_upper(word);
  return up == word && unicode::to_lower(word) != word && unicode::length(word) >= 2;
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

bool strong_hit(const PredictionItem& item) {
  return item.match_reason == "Eksakt" || item.match_reason == "Eksakt lyd" ||
         (item.match_reason == "Stavemåte" && item.score >= 8.0f);
}

}  // namespace

CandidateMatch match_candidate(const LexiconCandidate& row, std::string_view q, std::string_view n,
                               const std::vector<std::string>& keys, bool typed_lower) {
  const std::string lw = unicode::to_lower(row.word);
  const std::string_view pk = row.phonetic_key;
  const std::size_t lw_chars = unicode::length(lw);
  const std::size_t q_chars = unicode::length(q);
  const float d = static_cast<float>(lw_chars > q_chars ? lw_chars - q_chars : 0);
  const auto later_key = [&](auto&& test) {
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (test(keys[i])) return true;
    return false;
  };

  // An acronym or a shouted name is what the pupil meant only when it was typed with capitals.
  if (lw == q && !(typed_lower && all_caps(row.word))) return {true, "Eksakt", 0.0f};
  if (!keys.empty() && pk == keys[0]) return {true, "Eksakt lyd", 0.22f};
  if (later_key([&](const std::string& k) { return pk == k; })) return {true, "Eksakt lyd", 0.42f};
  if (std::string_view(lw).starts_with(q)) return {true, "Prefiks", 0.45f + std::min(0.09f * d, 0.65f)};
  if (row.norm_word == n) return {true, "Vokalvariant", 0.85f};
  if (std::string_view(row.norm_word).starts_with(n))
    return {true, "Prefiks (æ/ø/å)", 1.15f + std::min(0.12f * d, 0.85f)};
  if (!keys.empty() && prefix_close(pk, keys[0])) return {true, "Lydlikhet", 1.2f};
  if (later_key([&](const std::string& k) { return prefix_close(pk, k); })) return {true, "Lydlikhet", 1.45f};
  const std::size_t char_diff = lw_chars > q_chars ? lw_chars - q_chars : q_chars - lw_chars;
  if (char_diff <= 2) {
    const float dist = spellcheck::weighted_distance(q, lw);
    if (dist <= 1.8f) return {true, "Stavemåte", 1.25f + 0.45f * dist};
  }
  return {};
}

float prediction_score(float penalty, std::int64_t frequency_rank) {
  const float r = static_cast<float>(frequency_rank);
  const float f = penalty == 0.0f ? std::min(r / 500000.0f, 0.08f) : std::min(r / 35000.0f, 1.35f);
  return std::max((10.0f - penalty) - f, 0.1f);
}

Result<std::vector<PredictionItem>> predict_words(const std::filesystem::path& db, const std::string& query,
                                                  const std::optional<std::string>& language) {
  const std::string t(unicode::trim(query));
  if (t.empty()) return std::vector<PredictionItem>{};

  auto opened = open_lexicon(db);
  if (!opened.ok()) return Err{opened.error()};
  // A typed wildcard can make the ranked prefix branches walk every headword.
  if (t.find_first_of("%_") != std::string::npos) opened.value().limit_work(kWildcardWorkSteps);
  const Lexicon& lex = opened.value();

  const std::vector<std::string> keys = spellcheck::phonetic_variants(t);
  const std::string q = unicode::to_lower(t);
  const std::string n = spellcheck::fold_norm(q);
  const auto key = [&](std::size_t i) -> const std::string& { return i < keys.size() ? keys[i] : keys[0]; };

  const std::string two_letters = first_chars(q, 2) + "%";
  const std::string one_letter = first_chars(q, 1) + "%";
  std::int64_t one_letter_rows = 0;
  if (auto probe = prepare(lex, kPrefixProbeSql); probe.ok()) {
    Statement& p = probe.value();
    if (p.bind_text(1, one_letter) && p.step() == Statement::Step::Row) one_letter_rows = p.int64(0).value_or(0);
  }

  auto prepared = prepare(lex, candidate_sql("word", short_prefix_column(one_letter_rows)));
  if (!prepared.ok()) return Err{prepared.error()};
  Statement& st = prepared.value();

  bool bound = language ? st.bind_text(1, *language) : st.bind_null(1);
  bound = bound && st.bind_text(2, q) && st.bind_text(3, q + "%") && st.bind_text(4, n + "%");
  for (int i = 0; i < 4; ++i) {
    bound = bound && st.bind_text(5 + i, key(i)) && st.bind_text(9 + i, key(i) + "%");
    bound = bound && st.bind_text(14 + i, key(4 + i));
  }
  bound = bound && st.bind_text(13, two_letters) && st.bind_text(18, one_letter);
  if (!bound) return Err{lex.error_text()};

  std::vector<PredictionItem> items;
  std::set<std::pair<std::string, std::string>> seen;
  const bool typed_lower = q == t;
  bool begins_a_used_word = false;
  const auto take = [&](LexiconCandidate row, bool from_branch) {
    if (!seen.emplace(row.word, row.language).second) return;
    CandidateMatch m = match_candidate(row, q, n, keys, typed_lower);
    if (!m.matched && from_branch) {
      const float dist = spellcheck::weighted_distance(q, unicode::to_lower(row.word));
      if (dist <= kBranchMaxDistance) m = {true, "Stavemåte", 1.25f + 0.45f * dist};
    }
    if (!m.matched) return;
    if (!from_branch && (m.label == "Eksakt" || ((m.label == "Prefiks" || m.label == "Prefiks (æ/ø/å)") &&
                                                 row.frequency_rank < kRareRank)))
      begins_a_used_word = true;
    items.push_back({std::move(row.word), std::move(row.language), std::move(row.word_class),
                     std::move(row.definition), std::string(m.label), prediction_score(m.penalty, row.frequency_rank)});
  };
  while (st.step() == Statement::Step::Row) {
    if (auto row = read_candidate(st)) take(std::move(row->second), false);
  }

  // The spelling branch: words one or two edits away that the ranked limits above cannot
  // reach. Its rows follow the statement's, so a row both find keeps the statement's place.
  // While what was typed is a word, or the start of a word in use, its completions stay as
  // they were: the branch is for text that begins no such word.
  if (const auto* index = begins_a_used_word ? nullptr : spellcheck::shared_spelling_index(db)) {
    const auto hits = spellcheck::spelling_candidates(*index, q, kBranchWords);
    std::string ids;
    for (const auto& h : hits)
      for (auto id : h.ids) {
        if (!ids.empty()) ids += ',';
        ids += std::to_string(id);
      }
    if (!ids.empty()) {
      std::string sql(kBranchSql);
      sql.replace(sql.find("{IDS}"), 5, ids);
      if (auto branch = prepare(lex, sql); branch.ok()) {
        Statement& bs = branch.value();
        if (language ? bs.bind_text(1, *language) : bs.bind_null(1)) {
          std::map<std::int64_t, LexiconCandidate> rows;
          while (bs.step() == Statement::Step::Row)
            if (auto row = read_candidate(bs)) rows.emplace(row->first, std::move(row->second));
          for (const auto& h : hits)
            for (auto id : h.ids)
              if (auto it = rows.find(id); it != rows.end()) take(std::move(it->second), true);
        }
      }
    }
  }

  // A compound written apart, or a word with no close hit, may be two known words.
  const bool sep = q.find(' ') != std::string::npos || q.find('-') != std::string::npos;
  if (sep || std::none_of(items.begin(), items.end(), strong_hit)) {
    if (auto compound = analyse_compound(lex, q)) {
      items.push_back({compound->word, compound->language, compound->word_class, compound->definition,
                       sep ? "Samskriving" : "Sammensatt ord", sep ? 9.85f : 8.35f});
    }
  }

  for (auto& item : items) {
    if (const auto* entry = spellcheck::confusable_entry(item.word)) {
      item.definition = std::string(entry->note) + " \u2014 " + item.definition;
      if (item.match_reason != "Eksakt") item.match_reason = "Forvekslingsord";
    }
  }
  const auto confusables = spellcheck::confusables_for(q);
  for (std::size_t i = 0; i < confusables.size(); ++i) {
    const auto* e = confusables[i];
    const bool present =
        std::any_of(items.begin(), items.end(), [&](const PredictionItem& it) { return ascii_iequal(it.word, e->word); });
    if (present) continue;
    items.push_back({std::string(e->word), std::string(e->language), std::string(e->word_class), std::string(e->note),
                     "Forvekslingsord", 9.75f - 0.12f * static_cast<float>(i)});
  }

  std::stable_sort(items.begin(), items.end(),
                   [](const PredictionItem& a, const PredictionItem& b) { return a.score > b.score; });
  if (items.size() > PREDICTION_LIMIT) items.resize(PREDICTION_LIMIT);
  return unless_damaged(lex, std::move(items));
}

}  // namespace lumora::db
