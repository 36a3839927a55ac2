#pragma once
// Changes a built fixture lexicon after the fact, to show how queries meet a broken file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace lumora::testing {

inline void exec_sql(const std::filesystem::path& db_path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

}  // namespace lumora::testing
