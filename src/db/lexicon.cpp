#include "db/lexicon.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <system_error>

#include "core/paths.h"
#include "core/unicode.h"

namespace lumora::db {

namespace fs = std::filesystem;

// SQLite's virtual machine reports its progress every kProgressSteps steps; the budget is
// counted in those reports.
static constexpr int kProgressSteps = 1000;

fs::path resolve_seed_db_path_from(const fs::path& resource_dir, const std::optional<fs::path>& exe_dir) {
  return paths::find_shipped(resource_dir, kSeedDbFileName, exe_dir, true);
}

fs::path resolve_seed_db_path(const fs::path& resource_dir) {
  return resolve_seed_db_path_from(resource_dir, paths::executable_dir());
}

Lexicon& Lexicon::operator=(Lexicon&& o) noexcept {
  if (this != &o) {
    if (db_) sqlite3_close_v2(db_);
    db_ = o.db_;
    o.db_ = nullptr;
    damage_ = std::move(o.damage_);
    work_left_ = std::move(o.work_left_);
  }
  return *this;
}

Lexicon::Lexicon(sqlite3* db) : db_(db), work_left_(std::make_unique<long>(kDefaultWorkSteps / kProgressSteps)) {}

void Lexicon::limit_work(long steps) { *work_left_ = std::min(*work_left_, steps / kProgressSteps); }

Lexicon::~Lexicon() {
  if (db_) sqlite3_close_v2(db_);
}

std::string Lexicon::error_text() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

const std::optional<std::string>& Lexicon::damage() const {
  static const std::optional<std::string> none;
  return damage_ ? *damage_ : none;
}

// Every command opens a fresh connection, whose page cache starts empty and is freed again at
// close. Serving page buffers from one arena that lives as long as the process keeps that
// memory mapped between calls, so a call does not pay a page fault for every page it reads.
// Only possible before SQLite initialises; if something else started it first, the normal
// allocator serves (slower, same results).
static void use_page_arena_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr int kPageSize = 4096;
    constexpr int kSlots = 2048;
    int header = 0;
    if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK) return;
    const int slot = (kPageSize + header + 7) / 8 * 8;
    // Never freed: SQLite may use it until the process ends. Left uninitialised so that only
    // the slots in use become resident.
    auto* arena = new std::uint64_t[static_cast<std::size_t>(slot) * kSlots / 8];
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, arena, slot, kSlots);
  });
}

std::string missing_lexicon_text(const fs::path& path) {
  return "Ordboka kan ikke åpnes: fant ikke ordboksfilen " + path.string() + ".";
}

std::string unreadable_lexicon_text(const fs::path& path) {
  return "Ordboka kan ikke åpnes: ordboksfilen " + path.string() + " kan ikke leses.";
}

static constexpr const char* kTablesProbeSql =
    "SELECT 1 FROM lemmata, definitions, inflections, bilingual_entries LIMIT 0";

Result<Lexicon> open_lexicon(const fs::path& path) {
  const std::string& native = path.native();
  if (auto nul = native.find('\0'); nul != std::string::npos) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, nul);
    (void)ec;
    return Err{"nul byte found in provided data at position: " + std::string(buf, end)};
  }
  if (!unicode::valid_utf8(native)) return Err{"Invalid path: " + unicode::encode(unicode::decode(native))};

  // Only a regular file can be a lexicon: SQLite would wait for ever on a FIFO, and a
  // device or folder can only fail later with a less telling message.
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Err{missing_lexicon_text(path)};
    return Err{unreadable_lexicon_text(path)};
  }
  if (!S_ISREG(st.st_mode)) return Err{kNotARegularFile};

  use_page_arena_once();
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(native.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  Lexicon lex(raw);
  if (rc != SQLITE_OK) return Err{unreadable_lexicon_text(path)};
  const char* pragmas =
      "PRAGMA query_only = ON;"
      "PRAGMA temp_store = MEMORY;"
      "PRAGMA cache_size = -16000;"
      "PRAGMA case_sensitive_like = ON;";
  // The pragmas read the schema, so a file that is no database, or whose size contradicts
  // its header, fails here. A file that is no lexicon (empty, a table gone) is refused by the
  // probe. Either way every command says so instead of answering as if the dictionary lacked
  // the word.
  if (sqlite3_exec(raw, pragmas, nullptr, nullptr, nullptr) != SQLITE_OK) return Err{kDamagedPrefix + lex.error_text()};
  if (auto probe = prepare(lex, kTablesProbeSql); !probe) return Err{kDamagedPrefix + probe.error()};
  sqlite3_progress_handler(
      raw, kProgressSteps, [](void* left) { return --*static_cast<long*>(left) < 0 ? 1 : 0; }, lex.work_left_.get());
  return lex;
}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    damage_ = o.damage_;
    o.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

bool Statement::bind_text(int index, std::string_view text) {
  return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}
bool Statement::bind_null(int index) { return sqlite3_bind_null(stmt_, index) == SQLITE_OK; }
bool Statement::bind_text(const char* name, std::string_view text) {
  const int index = sqlite3_bind_parameter_index(stmt_, name);
  return index > 0 && bind_text(index, text);
}
bool Statement::bind_null(const char* name) {
  const int index = sqlite3_bind_parameter_index(stmt_, name);
  return index > 0 && bind_null(index);
}
bool Statement::bind_int64(int index, std::int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}
void Statement::reset() { sqlite3_reset(stmt_); }

Statement::Step Statement::step() {
  switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    case SQLITE_INTERRUPT: return Step::Done;  // the command's work budget is spent: no damage
    default:
      if (damage_ && !*damage_) *damage_ = kDamagedPrefix + std::string(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
      return Step::Error;
  }
}

std::optional<std::string> Statement::text(int column) const {
  if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return std::nullopt;
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  if (!p) return std::string();
  return std::string(p, static_cast<std::size_t>(n));
}

std::optional<std::int64_t> Statement::int64(int column) const {
  if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(stmt_, column);
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Result<Statement> prepare(const Lexicon& lexicon, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(lexicon.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    if (raw) sqlite3_finalize(raw);
    return Err{lexicon.error_text()};
  }
  Statement statement(raw);
  statement.damage_ = lexicon.damage_.get();
  return statement;
}

}  // namespace lumora::db
