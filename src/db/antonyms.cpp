#include "db/antonyms.h"

#include <sqlite3.h>

#include "spellcheck/antonyms.h"

namespace lumora::db {

namespace {

// Straight on the connection: a failure here is no damage of the entry being looked up.
bool is_headword(sqlite3* db, const std::string& word) {
  if (db == nullptr) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM lemmata WHERE word = ?1 LIMIT 1", -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  const bool found =
      sqlite3_bind_text(stmt, 1, word.data(), static_cast<int>(word.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

}  // namespace

std::vector<std::string> find_antonyms(const Lexicon& lexicon, std::string_view word, std::string_view word_class) {
  sqlite3* db = lexicon.get();
  return spellcheck::find_antonyms(word, word_class, [db](const std::string& w) { return is_headword(db, w); });
}

}  // namespace lumora::db
