#include "db/fulltext.h"

#include <sqlite3.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>
#include <utility>

#include "db/commands.h"
#include "db/lexicon.h"
#include "core/unicode.h"
#include "spellcheck/text.h"

namespace lumora::db {
namespace {

constexpr std::size_t kMaxHits = 12;
constexpr float kFulltextScore = 9.0f;

bool is_token_char(UChar32 c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') return true;
  return c >= 0xAA && unicode::is_alphabetic(static_cast<char32_t>(c));
}

// Whether some token could equal or begin with `q`: only when every character of it is a
// token character. A query with a blank, a digit, punctuation or a LIKE wildcard in it finds
// nothing, however many articles its pattern would make the statement read.
bool could_match_a_token(std::string_view q) {
  // A byte that is no UTF-8 decodes as U+FFFD, which is no token character either.
  const std::u32string cps = unicode::decode(q);
  return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return is_token_char(static_cast<UChar32>(c)); });
}

bool token_matches(std::string_view token, std::string_view word) {
  return token == word || (word.size() > 3 && token.starts_with(word));
}

// "lower(x) LIKE p" with a lower-case pattern and case-sensitive LIKE, read on a connection
// whose LIKE ignores case instead: both fold the ASCII letters only, so the rows are the same,
// but no article is copied to be lowered.
constexpr const char* kSearchSql =
    "SELECT l.word, l.language, l.word_class, d.definition, d.examples, d.synonyms FROM definitions d JOIN lemmata l "
    "ON l.id = d.lemma_id WHERE (d.definition LIKE ?1 OR d.examples LIKE ?1 OR d.synonyms LIKE ?1) "
    "AND (?2 IS NULL OR ?2 = 'all' OR l.language = ?2) ORDER BY l.frequency_rank ASC LIMIT 60";

// The same rows through the lexicon's trigram index: the index names every article that holds
// all trigrams of the query in any case (a superset of the LIKE matches), and the LIKE test
// then keeps exactly the statement's rows. The order by rank, then by the rank index's own
// tie order, is the one the statement walks.
constexpr const char* kIndexedSearchSql =
    "SELECT l.word, l.language, l.word_class, d.definition, d.examples, d.synonyms FROM definitions d JOIN lemmata l "
    "ON l.id = d.lemma_id WHERE d.rowid IN (SELECT rowid FROM definitions_fts WHERE definitions_fts MATCH ?3) "
    "AND (d.definition LIKE ?1 OR d.examples LIKE ?1 OR d.synonyms LIKE ?1) "
    "AND (?2 IS NULL OR ?2 = 'all' OR l.language = ?2) ORDER BY l.frequency_rank ASC, l.word ASC, l.id ASC LIMIT 60";

// How many index matches the indexed path takes on; past this the query is common enough that
// walking the headwords by rank reaches the limit sooner.
constexpr const char* kIndexProbeSql =
    "SELECT count(*) FROM (SELECT rowid FROM definitions_fts WHERE definitions_fts MATCH ?1 LIMIT 4000)";
constexpr std::int64_t kIndexedMaxMatches = 4000;

// The most trigrams the index is asked for. Any subset of a query's trigrams names a superset
// of the articles that hold it, which the LIKE test then narrows, so a long query costs the
// index no more than a word of ten letters.
constexpr std::size_t kMaxIndexTerms = 8;

// The index query: trigrams of `q` (token characters only, so nothing LIKE reads as a
// wildcard) as quoted terms, all required: every one of them, or kMaxIndexTerms spread over
// the query from its first to its last. Empty for fewer than three characters.
std::string trigram_query(std::string_view q) {
  const auto cps = unicode::decode(q);
  if (cps.size() < 3) return {};
  const std::size_t trigrams = cps.size() - 2;
  const std::size_t terms = std::min(trigrams, kMaxIndexTerms);
  std::string out;
  for (std::size_t k = 0; k < terms; ++k) {
    const std::size_t i = terms == 1 ? 0 : k * (trigrams - 1) / (terms - 1);
    std::string term = unicode::encode(std::u32string_view(cps).substr(i, 3));
    if (!out.empty()) out += " AND ";
    out += '"';
    for (char c : term) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

// The trigram query when the index exists and the query is rare enough for it, else empty.
std::string indexed_query(const Lexicon& lexicon, std::string_view q) {
  std::string match = trigram_query(q);
  if (match.empty()) return {};
  auto probe = prepare(lexicon, kIndexProbeSql);
  if (!probe) return {};  // a lexicon without the index
  Statement& p = probe.value();
  if (!p.bind_text(1, match) || p.step() != Statement::Step::Row) return {};
  return p.int64(0).value_or(kIndexedMaxMatches) < kIndexedMaxMatches ? match : std::string();
}

}  // namespace

bool text_has_word(std::string_view text, std::string_view word) {
  const std::string lowered = unicode::to_lower(text);
  const auto* p = reinterpret_cast<const uint8_t*>(lowered.data());
  const auto n = static_cast<int32_t>(lowered.size());
  int32_t i = 0;
  int32_t token_start = -1;
  while (i < n) {
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (is_token_char(c)) {
      if (token_start < 0) token_start = at;
      continue;
    }
    if (token_start >= 0 && token_matches(std::string_view(lowered).substr(token_start, at - token_start), word))
      return true;
    token_start = -1;
  }
  return token_start >= 0 && token_matches(std::string_view(lowered).substr(token_start), word);
}

Result<std::vector<PredictionItem>> search_fulltext(const std::filesystem::path& db, const std::string& query,
                                                    const std::optional<std::string>& language) {
  const std::string q = spellcheck::trim_lower(query);
  std::vector<PredictionItem> hits;
  if (q.size() < 2) return hits;

  auto lexicon = open_lexicon(db);
  if (!lexicon) return Err{lexicon.error()};
  if (!could_match_a_token(q)) return hits;
  if (sqlite3_exec(lexicon.value().get(), "PRAGMA case_sensitive_like = OFF;", nullptr, nullptr, nullptr) != SQLITE_OK)
    return Err{kDamagedPrefix + lexicon.value().error_text()};
  const std::string match = indexed_query(lexicon.value(), q);
  // Without the index the statement walks the articles by rank until it has its rows.
  if (match.empty()) lexicon.value().limit_work(kArticleScanWorkSteps);
  // A statement that cannot be prepared means a broken lexicon: say so rather than answer an
  // empty list, which the page would take as "no hits" instead of falling back.
  auto stmt = prepare(lexicon.value(), match.empty() ? kSearchSql : kIndexedSearchSql);
  if (!stmt) return Err{stmt.error()};
  Statement& s = stmt.value();
  bool bound = s.bind_text(1, "%" + q + "%") && (language ? s.bind_text(2, *language) : s.bind_null(2));
  if (!match.empty()) bound = bound && s.bind_text(3, match);
  if (!bound) return Err{lexicon.value().error_text()};

  std::set<std::pair<std::string, std::string>> seen;
  while (hits.size() < kMaxHits && s.step() == Statement::Step::Row) {
    auto word = s.text(0);
    auto lang = s.text(1);
    auto word_class = s.text(2);
    auto definition = s.text(3);
    if (!word || !lang || !word_class || !definition) continue;
    const std::string examples = s.text(4).value_or("");
    const std::string synonyms = s.text(5).value_or("");
    if (!text_has_word(*definition, q) && !text_has_word(examples, q) && !text_has_word(synonyms, q)) continue;
    if (!seen.emplace(*word, *lang).second) continue;
    hits.push_back(PredictionItem{std::move(*word), std::move(*lang), std::move(*word_class), std::move(*definition),
                                  "All tekst (artikkel)", kFulltextScore});
  }
  return unless_damaged(lexicon.value(), std::move(hits));
}

}  // namespace lumora::db
