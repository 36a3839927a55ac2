#pragma once
// Where the lexicon file lies and how a connection to it is opened: one connection per
// command call, read-only, closed when the call returns.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumora::db {

inline constexpr const char* kSeedDbFileName = "lumora_seed.db";

// The first existing of: <resources>/resources/lumora_seed.db, <resources>/lumora_seed.db,
// ./resources/lumora_seed.db, <exe dir>/resources/lumora_seed.db, <exe dir>/lumora_seed.db;
// the first when none exists. The executable's folder is injectable for tests.
std::filesystem::path resolve_seed_db_path_from(const std::filesystem::path& resource_dir,
                                           const std::optional<std::filesystem::path>& exe_dir);
std::filesystem::path resolve_seed_db_path(const std::filesystem::path& resource_dir);

// The value used for a JSON list column that cannot be read.
inline constexpr const char* default_json_list() { return "[]"; }

// What a command answers when its lexicon fails while rows are read, before SQLite's message:
// the file is damaged, and an empty or partial answer would look like "no such word".
inline constexpr const char* kDamagedPrefix = "Ordboka er skadet: ";

class Statement;

// An open lexicon connection; closes itself.
class Lexicon {
 public:
  explicit Lexicon(sqlite3* db);
  Lexicon(Lexicon&& o) noexcept : db_(o.db_), damage_(std::move(o.damage_)), work_left_(std::move(o.work_left_)) {
    o.db_ = nullptr;
  }
  Lexicon& operator=(Lexicon&& o) noexcept;
  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;
  ~Lexicon();
  sqlite3* get() const { return db_; }
  // SQLite's message for the last failure on this connection.
  std::string error_text() const;
  // Lowers what is left of the command's work budget to `steps` of SQLite's virtual machine.
  void limit_work(long steps);
  // The first failed step of any statement prepared on this connection, as the command's
  // error text (kDamagedPrefix and SQLite's message); none while every step gave a row or
  // the end of the rows.
  const std::optional<std::string>& damage() const;

 private:
  friend Result<Statement> prepare(const Lexicon& lexicon, std::string_view sql);
  sqlite3* db_ = nullptr;
  // On the heap so that statements keep pointing at it when the connection is moved.
  std::unique_ptr<std::optional<std::string>> damage_ = std::make_unique<std::optional<std::string>>();
  // What is left of the command's work budget; its statements stop, as if at their last row,
  // once it is spent (open_lexicon).
  std::unique_ptr<long> work_left_;
  friend Result<Lexicon> open_lexicon(const std::filesystem::path& path);
};

// The work one command's statements may do together, in steps of SQLite's virtual machine.
// Past it a command's statements stop, as if at their last row, with the rows found by then,
// so no command holds the command thread for long whatever it is given. The heaviest ordinary
// prediction (a single common letter) takes under five million. A pattern that no index can
// serve would read the whole lexicon, over twenty million steps and a second or more, so the
// commands that run one set a lower limit: a prediction with a typed wildcard (the heaviest
// that still finds something, such as "s%le", takes under four million), and a full-text
// search walking the articles (two letters that few articles hold as a word).
inline constexpr long kDefaultWorkSteps = 16'000'000;
inline constexpr long kWildcardWorkSteps = 4'000'000;
inline constexpr long kArticleScanWorkSteps = 2'000'000;

// The answer when something other than a regular file lies where the lexicon should be.
inline constexpr const char* kNotARegularFile = "Ordboka kan ikke åpnes: ordboksfilen er ikke en vanlig fil.";

// The answers when the lexicon file is missing, or there but cannot be opened; both name it.
std::string missing_lexicon_text(const std::filesystem::path& path);
std::string unreadable_lexicon_text(const std::filesystem::path& path);

// Read-only, no create (a missing file fails with missing_lexicon_text), query-only, temp
// store in memory, 16,000 KiB cache, case-sensitive LIKE. A file that is no database or lacks
// one of the four tables fails with kDamagedPrefix and SQLite's message.
Result<Lexicon> open_lexicon(const std::filesystem::path& path);

// A prepared statement; finalises itself. Column readers demand the stored type.
class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* s) : stmt_(s) {}
  Statement(Statement&& o) noexcept : stmt_(o.stmt_), damage_(o.damage_) { o.stmt_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  // Binding (index from 1); false on failure.
  bool bind_text(int index, std::string_view text);
  bool bind_null(int index);
  // Binding by the statement's own parameter name (":word"); false also for a name the
  // statement does not have.
  bool bind_text(const char* name, std::string_view text);
  bool bind_null(const char* name);
  bool bind_int64(int index, std::int64_t value);
  // Clears bindings-in-progress state so the statement can run again.
  void reset();

  enum class Step { Row, Done, Error };
  // An error is also recorded on the connection the statement came from (Lexicon::damage).
  // A statement stopped by the spent work budget is Done.
  Step step();

  // Only a TEXT value reads as text; NULL and other storage classes give none.
  std::optional<std::string> text(int column) const;
  // Only an INTEGER value reads as an integer.
  std::optional<std::int64_t> int64(int column) const;
  bool is_null(int column) const;

 private:
  friend Result<Statement> prepare(const Lexicon& lexicon, std::string_view sql);
  sqlite3_stmt* stmt_ = nullptr;
  std::optional<std::string>* damage_ = nullptr;
};

Result<Statement> prepare(const Lexicon& lexicon, std::string_view sql);

// A command's answer, unless a step failed on the way: then the damage instead.
template <class T>
Result<T> unless_damaged(const Lexicon& lexicon, T answer) {
  if (const auto& damage = lexicon.damage()) return Err{*damage};
  return answer;
}

}  // namespace lumora::db
