/*
 * Answers a bilingual lookup. It trims and lower-cases the query, derives three LIKE patterns from
 * it, and finishes the shared column list with either the matching tail or the blank tail. It then
 * pulls rows through next_bilingual_entry, which skips rows missing a required column and turns
 * each entry so the matched side reads as the source. The collected rows go to unless_damaged with
 * the connection.
 */
#include "db/bilingual.h"

#include <nlohmann/json.hpp>
#include <unicode/utf8.h>

#include <utility>

#include "db/commands.h"
#include "db/lexicon.h"
#include "core/unicode.h"
#include "spellcheck/text.h"

namespace lumora::db {
namespace {

// Column order is the one next_bilingual_entry reads by index, 0 to 9. The trailing WHERE is
// completed by kMatchSql or kBlankSql.
constexpr const char* kColumns =
    "SELECT source_word, source_lang, target_lang, translation, transliteration, word_class, example_source, "
    "example_target, usage_note, conjugations FROM bilingual_entries WHERE ";

// Four capped subqueries (60, 60, 40, 20 ids) are unioned, and the conjugation search only looks
// at ids up to 600. Rows whose source or translation equals the query come first. Rows whose word
// equals its own translation come later, then rows follow by id, 16 at most. A ?3 of 'all' or 'no'
// admits every language.
constexpr const char* kMatchSql =
    "id IN ( SELECT id FROM (SELECT id FROM bilingual_entries WHERE source_word LIKE ?2 LIMIT 60) UNION SELECT id FROM "
    "(SELECT id FROM bilingual_entries WHERE translation LIKE ?2 OR translation LIKE ?4 LIMIT 60) UNION SELECT id FROM "
    "(SELECT id FROM bilingual_entries WHERE transliteration LIKE ?2 LIMIT 40) UNION SELECT id FROM (SELECT id FROM "
    "bilingual_entries WHERE id <= 600 AND lower(conjugations) LIKE ?5 LIMIT 20) ) AND (?3 = 'all' OR ?3 = 'no' OR "
    "target_lang = ?3 OR source_lang = ?3) ORDER BY CASE WHEN lower(source_word) = ?1 OR lower(translation) = ?1 THEN "
    "0 ELSE 1 END, CASE WHEN lower(source_word) = lower(translation) THEN 1 ELSE 0 END, id ASC LIMIT 16";

// With an empty query this simply gives the first 16 rows by id that pass the language filter.
constexpr const char* kBlankSql =
    "(?3 = 'all' OR ?3 = 'no' OR target_lang = ?3 OR source_lang = ?3) ORDER BY id ASC LIMIT 16";

// NULL, the empty text or another storage class: none.
std::optional<std::string> non_empty_text(const Statement& s, int column) {
  auto v = s.text(column);
  // An empty string is folded into none, so optional fields never hold "".
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::optional<std::string> string_member(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::vector<ForeignConjugationItem> parse_conjugations(std::string_view json) {
  // With exceptions off, malformed JSON gives a discarded value, which is no array, so the result
  // is [].
  const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_array()) return {};
  std::vector<ForeignConjugationItem> items;
  items.reserve(doc.size());
  for (const auto& el : doc) {
    // One bad element empties the whole list rather than being skipped.
    if (!el.is_object()) return {};
    auto label = string_member(el, "label");
    auto form = string_member(el, "form");
    if (!label || !form) return {};
    std::optional<std::string> transliteration;
    // A null transliteration counts as absent, but any other non-string value rejects the list.
    if (auto it = el.find("transliteration"); it != el.end() && !it->is_null()) {
      if (!it->is_string()) return {};
      transliteration = it->get<std::string>();
    }
    items.push_back({std::move(*label), std::move(*form), std::move(transliteration)});
  }
  return items;
}

BilingualPatterns bilingual_patterns(std::string_view q) {
  // For q "hus": prefix "hus%" and contains "%hus%". The capitalised pattern starts as a copy of
  // the prefix and is rebuilt below only for a non-empty q.
  BilingualPatterns p{std::string(q) + "%", std::string(q) + "%", "%" + std::string(q) + "%"};
  if (!q.empty()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(q.data());
    int32_t first_end = 0;
    UChar32 c;
    // Only first_end matters: it moves past the first code point, or by at least one byte over
    // invalid UTF-8.
    U8_NEXT(bytes, first_end, static_cast<int32_t>(q.size()), c);
    (void)c;
    // Full case mapping may grow the first character, for example "ß" becomes "SS". "øl" gives
    // "Øl%".
    p.capitalised = unicode::to_upper(q.substr(0, static_cast<std::size_t>(first_end)));
    p.capitalised += q.substr(static_cast<std::size_t>(first_end));
    p.capitalised += "%";
  }
  return p;
}

std::optional<BilingualEntry> next_bilingual_entry(Statement& s, std::string_view q) {
  while (s.step() == Statement::Step::Row) {
    auto source_word = s.text(0);
    auto source_lang = s.text(1);
    auto target_lang = s.text(2);
    auto translation = s.text(3);
    // A row missing any of the four required texts is skipped, and the loop goes on to the next
    // row.
    if (!source_word || !source_lang || !target_lang || !translation) continue;
    BilingualEntry e;
    e.source_word = std::move(*source_word);
    e.source_lang = std::move(*source_lang);
    e.target_lang = std::move(*target_lang);
    e.translation = std::move(*translation);
    e.transliteration = non_empty_text(s, 4);
    e.word_class = non_empty_text(s, 5);
    e.example_source = non_empty_text(s, 6);
    e.example_target = non_empty_text(s, 7);
    e.usage_note = non_empty_text(s, 8);
    if (auto conj = s.text(9)) e.conjugations = parse_conjugations(*conj);
    // Show the side the query matched as the source side.
    if (!q.empty() && !unicode::to_lower(e.source_word).starts_with(q)) {
      std::swap(e.source_word, e.translation);
      std::swap(e.source_lang, e.target_lang);
      std::swap(e.example_source, e.example_target);
    }
    return e;
  }
  return std::nullopt;
}

Result<std::vector<BilingualEntry>> lookup_bilingual(const std::filesystem::path& db, const std::string& query,
                                                     const std::string& target_lang) {
  auto lexicon = open_lexicon(db);
  if (!lexicon) return Err{lexicon.error()};
  const std::string q = spellcheck::trim_lower(query);
  const BilingualPatterns p = bilingual_patterns(q);

  // The blank tail uses only ?3, so the patterns bound below are not needed for it.
  auto stmt = prepare(lexicon.value(), std::string(kColumns) + (q.empty() ? kBlankSql : kMatchSql));
  if (!stmt) return Err{stmt.error()};
  Statement& s = stmt.value();
  bool bound = s.bind_text(1, q) && s.bind_text(2, p.prefix) && s.bind_text(3, target_lang);
  // Only the matching tail has ?4 and ?5. They are bound only for a non-empty q, where that tail
  // is prepared.
  if (!q.empty()) bound = bound && s.bind_text(4, p.capitalised) && s.bind_text(5, p.contains);
  if (!bound) return Err{lexicon.value().error_text()};

  std::vector<BilingualEntry> entries;
  while (auto e = next_bilingual_entry(s, q)) entries.push_back(std::move(*e));
  return unless_damaged(lexicon.value(), std::move(entries));
}

}  // namespace lumora::db
