/*
 * Checks two entry points of the lexicon layer against real files in temporary folders.
 * resolve_seed_db_path_from must return the first existing path from an ordered candidate list,
 * and the first candidate when none exists. open_lexicon must refuse missing files without
 * creating them, non-regular files and paths with a nul byte, and must open good databases
 * query-only, with case-sensitive LIKE and with column readers that answer nothing on a type
 * mismatch.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <fstream>

#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"

namespace fs = std::filesystem;
using lumora::db::open_lexicon;
using lumora::db::prepare;
using lumora::db::resolve_seed_db_path_from;
using lumora::testing::FixtureLexicon;
using lumora::testing::TempDir;

namespace {

// Makes the path exist as a regular file, creating missing parent folders first; resolution only
// looks at existence, so the one byte written is never read.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// Each touch adds a file at a higher-priority candidate than the one before, so the answer climbs
// the list: executable folder, its resources folder, the resource folder, then the resource
// folder's resources subfolder, which is the first candidate.
TEST(ResolveSeedDbPath, CandidatesInOrder) {
  TempDir tmp;
  const fs::path res = tmp.path() / "res";
  const fs::path exe = tmp.path() / "bin";
  fs::create_directories(res);
  fs::create_directories(exe);

  // Nothing anywhere: the first candidate.
  EXPECT_EQ(resolve_seed_db_path_from(res, exe), res / "resources" / "lumora_seed.db");

  touch(exe / "lumora_seed.db");
  EXPECT_EQ(resolve_seed_db_path_from(res, exe), exe / "lumora_seed.db");
  touch(exe / "resources" / "lumora_seed.db");
  EXPECT_EQ(resolve_seed_db_path_from(res, exe), exe / "resources" / "lumora_seed.db");
  touch(res / "lumora_seed.db");
  EXPECT_EQ(resolve_seed_db_path_from(res, exe), res / "lumora_seed.db");
  touch(res / "resources" / "lumora_seed.db");
  EXPECT_EQ(resolve_seed_db_path_from(res, exe), res / "resources" / "lumora_seed.db");

  // Without a known executable folder, candidates 4 and 5 never exist.
  TempDir other;
  EXPECT_EQ(resolve_seed_db_path_from(other.path(), std::nullopt), other.path() / "resources" / "lumora_seed.db");
}

TEST(ResolveSeedDbPath, WorkingFolderIsTheThirdCandidate) {
  TempDir cwd;
  TempDir exe;
  touch(cwd.path() / "resources" / "lumora_seed.db");
  touch(exe.path() / "lumora_seed.db");
  const fs::path before = fs::current_path();
  fs::current_path(cwd.path());
  // The resource folder does not exist, so candidates 1 and 2 miss; the working folder's
  // resources/lumora_seed.db then wins over the executable folder's file and comes back as a
  // relative path.
  const fs::path found = resolve_seed_db_path_from(exe.path() / "none", exe.path());
  fs::current_path(before);
  EXPECT_EQ(found, fs::path("resources") / "lumora_seed.db");
}

TEST(ResolveSeedDbPath, FolderCountsAsExisting) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "lumora_seed.db");
  EXPECT_EQ(resolve_seed_db_path_from(tmp.path(), std::nullopt), tmp.path() / "lumora_seed.db");
}

TEST(OpenLexicon, AMissingFileIsNamedInNorwegianAndNothingIsCreated) {
  TempDir tmp;
  const fs::path p = tmp.path() / "resources" / "lumora_seed.db";
  fs::create_directories(p.parent_path());
  // One missing file sits in an existing folder and one under a folder that does not exist; both
  // must give the Norwegian message with the path and leave no file behind.
  for (const fs::path& missing : {p, tmp.path() / "no-folder" / "lumora_seed.db"}) {
    auto lex = open_lexicon(missing);
    ASSERT_FALSE(lex.ok());
    EXPECT_EQ(lex.error(), "Ordboka kan ikke åpnes: fant ikke ordboksfilen " + missing.string() + ".");
    EXPECT_FALSE(fs::exists(missing));
  }
}

TEST(OpenLexicon, RefusesAnythingButARegularFileAtOnce) {
  TempDir tmp;
  const fs::path fifo = tmp.path() / "fifo.db";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = tmp.path() / "folder.db";
  fs::create_directories(folder);
  for (const fs::path& p : {fifo, folder, fs::path("/dev/null")}) {
    auto lex = open_lexicon(p);
    ASSERT_FALSE(lex.ok()) << p;
    EXPECT_EQ(lex.error(), lumora::db::kNotARegularFile) << p;
  }
}

TEST(OpenLexicon, RejectsNulInPath) {
  // The length argument keeps the embedded nul byte, which building the string from the literal
  // alone would cut off.
  auto lex = open_lexicon(fs::path(std::string("a\0b", 3)));
  ASSERT_FALSE(lex.ok());
  EXPECT_NE(lex.error().find("nul byte"), std::string::npos);
}

// The two rows differ only in case: the DELETE must fail because the connection is query-only, and
// LIKE 'b%' must count 1, not 2.
TEST(OpenLexicon, QueryOnlyAndCaseSensitiveLike) {
  FixtureLexicon fx({{.word = "Bil"}, {.word = "bil"}});
  auto lex = open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok()) << lex.error();

  char* msg = nullptr;
  EXPECT_NE(sqlite3_exec(lex.value().get(), "DELETE FROM lemmata", nullptr, nullptr, &msg), SQLITE_OK);
  sqlite3_free(msg);

  auto st = prepare(lex.value(), "SELECT count(*) FROM lemmata WHERE word LIKE 'b%'");
  ASSERT_TRUE(st.ok()) << st.error();
  ASSERT_EQ(st.value().step(), lumora::db::Statement::Step::Row);
  EXPECT_EQ(st.value().int64(0), 1);
}

TEST(OpenLexicon, ColumnReadersDemandTheStoredType) {
  FixtureLexicon fx("");
  auto lex = open_lexicon(fx.path());
  ASSERT_TRUE(lex.ok());
  // The row holds text, NULL, integer, blob and real in that order; text() answers only for column
  // 0 and int64() only for column 2, so neither reader converts another storage class.
  auto st = prepare(lex.value(), "SELECT 'a', NULL, 7, X'00', 1.5");
  ASSERT_TRUE(st.ok());
  auto& s = st.value();
  ASSERT_EQ(s.step(), lumora::db::Statement::Step::Row);
  EXPECT_EQ(s.text(0), "a");
  EXPECT_EQ(s.text(1), std::nullopt);
  EXPECT_EQ(s.text(2), std::nullopt);
  EXPECT_EQ(s.text(3), std::nullopt);
  EXPECT_EQ(s.int64(2), 7);
  EXPECT_EQ(s.int64(4), std::nullopt);
  EXPECT_TRUE(s.is_null(1));
}

}  // namespace
