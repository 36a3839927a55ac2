/*
 * Checks the update status module: what a staging folder counts as, when a copy is portable or in
 * a system folder, and how get_update_status combines the stored check result with the staged
 * installer. The stage helper writes the staged version file and the installer into staging_dir.
 * The fixture resets the process-wide stored status before and after each test so results do not
 * carry over. The expected JSON takes the running version from the repository's VERSION file.
 */
#include <gtest/gtest.h>

#include "core/json_writer.h"
#include "repo_version.h"
#include "test_support.h"
#include "updater/status.h"

namespace fs = std::filesystem;
using namespace lumora;
using namespace lumora::updater;
using lumora::test::TempDir;
using lumora::test::write_file;

namespace {

// Writes either staging file or both. Passing nullopt or false leaves one out, for the incomplete
// cases.
void stage(const fs::path& data, std::optional<std::string> version, bool installer = true) {
  const fs::path dir = staging_dir(data);
  fs::create_directories(dir);
  if (version) write_file(dir / kStagedVersionFileName, *version);
  if (installer) write_file(dir / kInstallerFileName, "installer");
}

class UpdateStatusTest : public ::testing::Test {
 protected:
  void SetUp() override { store_update_status(initial_update_status()); }
  void TearDown() override { store_update_status(initial_update_status()); }
  TempDir data;
};

}  // namespace

TEST_F(UpdateStatusTest, StagedVersionTable) {
  struct Case {
    const char* name;
    std::optional<std::string> version;
    bool installer;
    std::optional<std::string> expected;
    bool folder_stays;
  };
  // A staged version at or below the running one, or one that is not a plain version, is rejected
  // and its folder removed. A missing installer, a missing version file or bytes that are not
  // UTF-8 also give nothing, but the folder stays.
  const Case cases[] = {
      {"newer", "1.2.77", true, "1.2.77", true},
      {"kept as written", " v1.2.77\n", true, "v1.2.77", true},
      {"running version", "1.2.76", true, std::nullopt, false},
      {"older", "1.2.5", true, std::nullopt, false},
      {"not a plain version", "2.0.0/../../x", true, std::nullopt, false},
      {"no installer", "1.2.77", false, std::nullopt, true},
      {"no version file", std::nullopt, true, std::nullopt, true},
      {"not UTF-8", std::string("1.2.77\xff"), true, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    stage(d.path(), c.version, c.installer);
    EXPECT_EQ(staged_update_version(d.path()), c.expected);
    EXPECT_EQ(fs::exists(staging_dir(d.path())), c.folder_stays);
  }
  // A data folder that does not exist gives nullopt.
  EXPECT_EQ(staged_update_version(data.path() / "missing"), std::nullopt);
}

TEST_F(UpdateStatusTest, PortableDetection) {
  struct Case {
    const char* name;
    std::string folder;
    const char* marker;
    bool expected;
  };
  // The marker, or a CMakeCache.txt from a build tree, in the program's folder makes the copy
  // portable. A nearby lexicon file or the old start script does not.
  const Case cases[] = {
      {"usb stick with the marker", "media/elev/PENN/Lumora", kPortableMarkerName, true},
      {"a build tree", "src/lumora/build", "CMakeCache.txt", true},
      {"no marker", "media/elev/PENN/Lumora", nullptr, false},
      {"only the lexicon beside it", "home/elev/Lumora", "resources/lumora_seed.db", false},
      {"the old start script", "media/elev/PENN/Lumora", "Start-Lumora.cmd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const fs::path folder = d.path() / c.folder;
    fs::create_directories(folder);
    if (c.marker) write_file(folder / c.marker, "x");
    // The path passed is the program inside the folder, so the marker is looked for beside it.
    EXPECT_EQ(is_portable_install(folder / "lumora"), c.expected);
  }
  EXPECT_FALSE(is_portable_install(std::nullopt));
  EXPECT_FALSE(is_portable_install(fs::path("lumora")));

  // A copy the installer made is never portable, whatever lies beside it.
  TempDir d;
  // A versioned app folder with a sibling current link is never portable, even with the marker
  // inside.
  const fs::path version = d.path() / "app" / "1.2.76.AbC123";
  write_file(version / kPortableMarkerName, "");
  fs::create_directory_symlink("1.2.76.AbC123", d.path() / "app" / "current");
  EXPECT_FALSE(is_portable_install(version / "lumora"));

  struct SystemCase {
    const char* path;
    bool system;
  };
  // Paths are judged after normalizing, so /usr/../opt/lumora counts as /opt/lumora. Whole path
  // parts are matched, so /optikk and a usr folder under home do not count.
  const SystemCase system_cases[] = {
      {"/usr/lib/lumora", true}, {"/opt/lumora", true},          {"/opt", true},
      {"/usr/../opt/lumora", true}, {"/home/elev/usr/lumora", false}, {"/optikk/lumora", false},
      {"/home/elev/.local/share/lumora/app", false},
  };
  for (const auto& c : system_cases) EXPECT_EQ(is_system_install_path(c.path), c.system) << c.path;
  // Marked portable but in a system folder: installed.
  EXPECT_FALSE(is_portable_install(fs::path("/usr/lib/lumora/lumora")));
}

TEST_F(UpdateStatusTest, RefreshOverlaysTheStagedInstaller) {
  // The program sits in the data folder, which has no marker, so the copy counts as installed.
  const auto exe = data.path() / "bin" / "lumora";
  auto s = get_update_status(data.path(), exe);
  const std::string v = lumora::test::repo_version();
  // With nothing checked or staged, the latest version equals the running one and no update is
  // available.
  EXPECT_EQ(to_json(s),
            "{\"currentVersion\":\"" + v + "\",\"latestVersion\":\"" + v + "\",\"updateAvailable\":false,"
            "\"readyToInstall\":false,\"stagedVersion\":null,\"releaseNotes\":null,\"downloadUrl\":null,"
            "\"isPortable\":false}");

  UpdateStatus checked = initial_update_status();
  checked.latest_version = "1.2.80";
  checked.release_notes = "Nytt";
  store_update_status(checked);
  // The stored check says 1.2.80 but the staged installer is 1.2.77. The status then reports the
  // staged version as latest while keeping the stored notes.
  stage(data.path(), "1.2.77");
  s = get_update_status(data.path(), exe);
  EXPECT_EQ(s.latest_version, "1.2.77");
  EXPECT_EQ(s.staged_version, "1.2.77");
  EXPECT_TRUE(s.update_available);
  EXPECT_TRUE(s.ready_to_install);
  EXPECT_EQ(s.release_notes, "Nytt");

  // Gone from the disk: the record keeps what it knew.
  fs::remove_all(staging_dir(data.path()));
  s = get_update_status(data.path(), exe);
  EXPECT_EQ(s.staged_version, "1.2.77");
  EXPECT_TRUE(s.ready_to_install);
}

// A portable copy hides the staged installer from the status but leaves the staged files on disk.
TEST_F(UpdateStatusTest, PortableNeverReportsStaged) {
  const fs::path folder = data.path() / "stick";
  write_file(folder / kPortableMarkerName, "");
  stage(data.path(), "1.2.77");
  auto s = get_update_status(data.path(), folder / "lumora");
  EXPECT_TRUE(s.is_portable);
  EXPECT_FALSE(s.ready_to_install);
  EXPECT_EQ(s.staged_version, std::nullopt);
  EXPECT_TRUE(fs::exists(staging_dir(data.path()) / kInstallerFileName));
}
