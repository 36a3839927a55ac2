/*
 * Checks the Unicode helpers, then the path and settings lookups inside `EnvSandbox`. The Unicode
 * helpers cover trim by the White_Space property, full case mapping, classification, and UTF-8
 * decode and encode. `EnvSandbox` saves and clears HOME, TMPDIR, the XDG variables and the guard
 * PIN variable, points HOME at a per-process temp folder, and restores everything in `TearDown`.
 * Inside a test each expectation depends on the files and variables set by the steps before it, so
 * the order of steps matters.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/settings.h"
#include "core/unicode.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(Unicode, TrimRemovesEveryWhiteSpaceCodePoint) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  hus  ", "hus"},
      {"\t\n\r hus", "hus"},
      {"\xC2\xA0hus\xE2\x80\x83", "hus"},  // no-break space, em space
      {"\xE3\x80\x80" "ord" "\xE2\x80\xA8", "ord"},  // ideographic space, line separator
      {"to ord", "to ord"},
      {"   ", ""},
      {"", ""},
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // zero-width space is no White_Space
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::trim(c.in), c.out) << c.in;
}

// Full mapping can change length: ß uppercases to SS, the dž digraph maps to its single capital
// form, and İ lowercases to i plus a combining dot above.
TEST(Unicode, FullCaseMapping) {
  EXPECT_EQ(unicode::to_lower("ÆØÅ Kjøre"), "æøå kjøre");
  EXPECT_EQ(unicode::to_upper("æøå straße"), "ÆØÅ STRASSE");
  EXPECT_EQ(unicode::to_upper("ǆ"), "Ǆ");
  EXPECT_EQ(unicode::to_lower("İ"), "i̇");
  EXPECT_EQ(unicode::to_upper(""), "");
}

TEST(Unicode, ClassesAndCodePoints) {
  EXPECT_TRUE(unicode::is_alphabetic(U'ø'));
  EXPECT_TRUE(unicode::is_alphabetic(U'ß'));
  EXPECT_FALSE(unicode::is_alphabetic(U'7'));
  EXPECT_FALSE(unicode::is_alphabetic(U'-'));
  EXPECT_TRUE(unicode::is_white_space(U'\u00A0'));
  // `length` counts code points, so "blåbær" is 6 even though it is 8 bytes.
  EXPECT_EQ(unicode::length("blåbær"), 6u);
  EXPECT_EQ(unicode::decode("aø€😀"), U"aø€😀");
  EXPECT_EQ(unicode::encode(U"aø€😀"), "aø€😀");
  // Broken bytes read as replacement characters instead of failing.
  EXPECT_EQ(unicode::decode("a\xFF" "b"), U"a\uFFFDb");
}

class EnvSandbox : public ::testing::Test {
 protected:
  // The pid in the folder name keeps concurrent test processes apart. Every listed variable is
  // unset first so the host's own settings cannot leak into the expectations.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora-env-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    for (const char* n : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DESKTOP_DIR", "XDG_DATA_DIRS",
                          "TMPDIR", "LUMORA_EXAM_GUARD_PIN"}) {
      const char* v = std::getenv(n);
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
    setenv("HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset before the test is unset again rather than set to an empty string.
    for (const auto& [n, v] : saved_) v ? setenv(n.c_str(), v->c_str(), 1) : unsetenv(n.c_str());
    fs::remove_all(root_);
  }
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// With XDG variables unset, the folders fall back to HOME. A Desktop folder alone is not enough
// without a configured entry. A relative XDG_CONFIG_HOME is ignored.
TEST_F(EnvSandbox, FoldersFollowXdgAndFallBackToHome) {
  EXPECT_EQ(paths::data_home(), root_ / ".local/share");
  EXPECT_EQ(paths::config_home(), root_ / ".config");
  EXPECT_EQ(paths::downloads_dir(), root_ / "Downloads");
  // No desktop folder unless one is named and there.
  EXPECT_EQ(paths::desktop_dir(), std::nullopt);
  fs::create_directories(root_ / "Desktop");
  EXPECT_EQ(paths::desktop_dir(), std::nullopt);
  setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(paths::app_data_dir(), root_ / "data" / paths::kAppId);
  EXPECT_EQ(paths::config_home(), root_ / ".config");

  fs::create_directories(root_ / ".config");
  // The user-dirs file is read line by line, skipping `#` comments and expanding `$HOME` inside
  // the quoted value. The folder still has to exist before it is returned.
  std::ofstream(root_ / ".config/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Skrivebord\"\n";
  EXPECT_EQ(paths::desktop_dir(), std::nullopt);
  fs::create_directories(root_ / "Skrivebord");
  EXPECT_EQ(paths::desktop_dir(), root_ / "Skrivebord");
  // A desktop folder set to the home folder itself means none.
  std::ofstream(root_ / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/\"\n";
  EXPECT_EQ(paths::desktop_dir(), std::nullopt);
  // An XDG_DESKTOP_DIR in the environment wins over the user-dirs file.
  setenv("XDG_DESKTOP_DIR", (root_ / "Desktop").c_str(), 1);
  EXPECT_EQ(paths::desktop_dir(), root_ / "Desktop");

  // Unset XDG_DATA_DIRS gives the two system defaults. Empty and relative entries are dropped, and
  // the trailing slash of `/b/` is kept.
  EXPECT_EQ(paths::data_dirs(), (std::vector<fs::path>{"/usr/local/share", "/usr/share"}));
  setenv("XDG_DATA_DIRS", "/a::relative:/b/", 1);
  EXPECT_EQ(paths::data_dirs(), (std::vector<fs::path>{"/a", "/b/"}));
  unsetenv("XDG_DATA_DIRS");
}

// A binary's install folder is returned only when the folder above its version folder holds a
// `current` symlink pointing at that version. Another version, a root-level path, a relative path
// and a real folder named current all give nullopt.
TEST_F(EnvSandbox, InstallFolderOfAVersionedCopy) {
  const fs::path app = root_ / "app";
  fs::create_directories(app / "1.2.76.AbC123");
  fs::create_directories(app / "1.2.75.XyZ789");
  EXPECT_EQ(paths::install_folder(app / "1.2.76.AbC123" / "lumora"), std::nullopt);
  fs::create_directory_symlink("1.2.76.AbC123", app / "current");
  EXPECT_EQ(paths::install_folder(app / "1.2.76.AbC123" / "lumora"), app);
  EXPECT_EQ(paths::install_folder(app / "1.2.75.XyZ789" / "lumora"), std::nullopt);
  EXPECT_EQ(paths::install_folder("/lumora"), std::nullopt);
  EXPECT_EQ(paths::install_folder("lumora"), std::nullopt);
  // A plain folder called current is not the installer's link.
  fs::create_directories(root_ / "x" / "current");
  EXPECT_EQ(paths::install_folder(root_ / "x" / "current" / "lumora"), std::nullopt);
}

// `lstat` is used so a symlink is seen as itself. The folder must be mode 0700 and owned by the
// current user.
TEST_F(EnvSandbox, PrivateTempFolderIsOursAlone) {
  setenv("TMPDIR", root_.c_str(), 1);
  auto dir = paths::private_temp_dir();
  ASSERT_TRUE(dir.ok()) << dir.error();
  struct stat st {};
  ASSERT_EQ(::lstat(dir.value().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
  // A folder others can enter, or a symlink planted in its place, is refused.
  fs::permissions(dir.value(), fs::perms::all);
  EXPECT_FALSE(paths::private_temp_dir().ok());
  fs::remove_all(dir.value());
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", dir.value());
  EXPECT_FALSE(paths::private_temp_dir().ok());
}

// The PIN comes from the environment first, then `exam_guard_pin` in settings.json under
// XDG_CONFIG_HOME, then the built-in default. A file that fails to parse counts as absent.
TEST_F(EnvSandbox, GuardPinComesFromEnvironmentThenFileThenDefault) {
  setenv("XDG_CONFIG_HOME", (root_ / "cfg").c_str(), 1);
  EXPECT_EQ(settings::exam_guard_pin(), "8603");
  fs::create_directories(root_ / "cfg/lumora");
  std::ofstream(root_ / "cfg/lumora/settings.json") << R"({"exam_guard_pin":"1234","other":5})";
  EXPECT_EQ(settings::exam_guard_pin(), "1234");
  setenv("LUMORA_EXAM_GUARD_PIN", "9999", 1);
  EXPECT_EQ(settings::exam_guard_pin(), "9999");
  unsetenv("LUMORA_EXAM_GUARD_PIN");
  std::ofstream(root_ / "cfg/lumora/settings.json") << "{broken";
  EXPECT_EQ(settings::exam_guard_pin(), "8603");
}

}  // namespace
}  // namespace lumora
