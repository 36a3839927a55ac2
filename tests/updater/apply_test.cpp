/*
 * Tests how a staged, signed installer is started. apply_staged_update checks the staged
 * installer, its version text and its signature against the publisher key and feed address. It
 * then copies the installer into a private temporary folder and starts it through an
 * InstallerLauncher. The fixture stages version 1.2.77 before each test and resets the stored
 * update status before and after, because that status is shared across the process. FakeLauncher
 * stands in for real process starts: it records each attempt, answers with settable success flags
 * and notes whether the started file still existed at that moment.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "test_support.h"
#include "updater/apply.h"
#include "updater/status.h"
#include "updater/texts.h"

namespace fs = std::filesystem;
using namespace lumora;
using namespace lumora::updater;
using lumora::test::TempDir;
using lumora::test::TestKey;
using lumora::test::write_file;

namespace {

constexpr const char* kFeed = "https://oppdatering.example/lumora/version.json";

// One recorded start attempt. signed_when_started is true when the file could still be read at the
// moment it was started.
struct Launch {
  std::string how;  // "open", "runas" or "direct"
  fs::path file;
  std::vector<std::string> args;
  bool signed_when_started;
};

class FakeLauncher : public InstallerLauncher {
 public:
  explicit FakeLauncher(const std::string& key) : key_(key) {}
  // Elevated starts are recorded as "runas" and plain ones as "open". Each kind answers with its
  // own flag, so a test can make either one fail.
  bool shell_launch(const fs::path& file, const std::vector<std::string>& params, bool elevated) override {
    record(elevated ? "runas" : "open", file, params);
    return elevated ? runas_ok : open_ok;
  }
  // The parameter text arrives as one string and is recorded as a single argument.
  Status start_direct(const fs::path& file, const std::string& text) override {
    record("direct", file, {text});
    if (!direct_ok) return Err{"No such file"};
    return ok_status();
  }
  bool open_ok = true, runas_ok = true, direct_ok = true;
  std::vector<Launch> launches;
  std::string signature;

 private:
  void record(const std::string& how, const fs::path& file, std::vector<std::string> args) {
    // What starts must be the very file that was checked and must still exist.
    auto content = lumora::test::read_file(file);
    launches.push_back({how, file, std::move(args), content.has_value()});
  }
  std::string key_;
};

class ApplyTest : public ::testing::Test {
 public:
  void SetUp() override {
    store_update_status(initial_update_status());
    config.publisher_key = key.public_hex();
    config.feed_url = kFeed;
    // The private folder is made owner-only (0700), and the installer copy is expected there.
    fs::create_directories(temp.path() / "private");
    ::chmod((temp.path() / "private").c_str(), 0700);
    stage("1.2.77");
  }
  void TearDown() override { store_update_status(initial_update_status()); }
  // Writes the three staging files. The signature covers the body together with the version and
  // the feed address, so changing any of them afterwards makes it fail to verify.
  void stage(const std::string& version, const std::string& body = "installer") {
    const fs::path dir = staging_dir(data.path());
    write_file(dir / kInstallerFileName, body);
    write_file(dir / kStagedVersionFileName, version);
    write_file(dir / kSignatureFileName, key.sign_update(body, version, kFeed));
  }
  // Without an explicit folder, the copy goes to the private folder made in SetUp.
  Result<bool> apply(const fs::path& exe, std::optional<fs::path> temp_dir = std::nullopt) {
    if (!temp_dir) temp_dir = temp.path() / "private";
    return apply_staged_update(config, launcher, exe, data.path(), temp_dir);
  }
  std::vector<std::string> hows() const {
    std::vector<std::string> out;
    for (const auto& l : launcher.launches) out.push_back(l.how);
    return out;
  }

  TempDir data, temp;
  TestKey key;
  UpdaterConfig config;
  // Tests that run several cases replace this with a fresh launcher for each case.
  FakeLauncher launcher{""};
};

}  // namespace

TEST_F(ApplyTest, StartsThePrivateCopyAndClearsTheStaging) {
  auto r = apply("/home/elev/Lumora/lumora");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r.value());
  // The copy is named after the staged version and gets owner-only permissions. After a successful
  // start, the staging folder is removed.
  const fs::path copy = temp.path() / "private" / "Lumora-Setup-1.2.77.run";
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].how, "open");
  EXPECT_EQ(launcher.launches[0].file, copy);
  // The target is the folder that holds the executable.
  EXPECT_EQ(launcher.launches[0].args, (std::vector<std::string>{"--silent", "--target=/home/elev/Lumora"}));
  EXPECT_EQ(lumora::test::read_file(copy), "installer");
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(staging_dir(data.path())));
}

TEST_F(ApplyTest, ReplacesAnOldCopyOfTheSameName) {
  const fs::path copy = temp.path() / "private" / "Lumora-Setup-1.2.77.run";
  write_file(copy, "stale");
  // An unrelated symlink in the same folder does not stop the apply.
  fs::create_symlink("/etc/passwd", temp.path() / "private" / "other");
  ASSERT_TRUE(apply("/home/elev/Lumora/lumora").ok());
  EXPECT_EQ(lumora::test::read_file(copy), "installer");
}

TEST_F(ApplyTest, ElevationOrder) {
  struct Case {
    const char* name;
    fs::path exe;
    bool open_ok, runas_ok, direct_ok;
    std::vector<std::string> hows;
    bool ok;
  };
  // A program in its own folder is first opened plainly, while under /opt or /usr the first try is
  // elevated. A failed plain open falls back to runas, and a failed runas falls back to a direct
  // start. A path with "opt" below the root still counts as an own folder. Only when all three
  // starts fail is the result an error.
  const Case cases[] = {
      {"own folder opens", "/home/elev/Lumora/lumora", true, true, true, {"open"}, true},
      {"declined open, then runas", "/home/elev/Lumora/lumora", false, true, true, {"open", "runas"}, true},
      {"under /opt: pkexec only", "/opt/lumora/lumora", true, true, true, {"runas"}, true},
      {"no pkexec: started directly", "/opt/lumora/lumora", true, false, true, {"runas", "direct"}, true},
      {"under /usr", "/usr/lib/lumora/lumora", true, true, true, {"runas"}, true},
      {"a folder only named like one", "/home/elev/opt/lumora", true, true, true, {"open"}, true},
      {"all shell starts fail", "/home/elev/Lumora/lumora", false, false, true, {"open", "runas", "direct"}, true},
      {"nothing starts", "/home/elev/Lumora/lumora", false, false, false, {"open", "runas", "direct"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The installer is staged again each round, because a successful apply removes the staging
    // folder.
    stage("1.2.77");
    launcher = FakeLauncher("");
    launcher.open_ok = c.open_ok;
    launcher.runas_ok = c.runas_ok;
    launcher.direct_ok = c.direct_ok;
    auto r = apply(c.exe);
    EXPECT_EQ(hows(), c.hows);
    EXPECT_EQ(r.ok(), c.ok);
    if (r.ok()) EXPECT_TRUE(r.value());
    else EXPECT_EQ(r.error(), kInstallerStartFailedText);
    // Every attempt found the installer still in place when it was started.
    for (const auto& l : launcher.launches) EXPECT_TRUE(l.signed_when_started);
  }
  // The direct start gets the whole parameter text as one argument.
  EXPECT_EQ(launcher.launches.back().args, (std::vector<std::string>{"--silent --target=/home/elev/Lumora"}));
}

TEST_F(ApplyTest, TheTargetIsTheProgramsOwnFolder) {
  // A doubled slash is normalised away. No path, or a bare file name, gives no target at all.
  EXPECT_EQ(installer_parameters(fs::path("/srv/Lumora//lumora")),
            (std::vector<std::string>{"--silent", "--target=/srv/Lumora"}));
  EXPECT_EQ(installer_parameters(std::nullopt), std::vector<std::string>{"--silent"});
  EXPECT_EQ(installer_parameters(fs::path("lumora")), std::vector<std::string>{"--silent"});

  // An installed copy runs from a versioned folder; its own folder is the installation folder.
  const fs::path installed = temp.path() / "Lumora app";
  fs::create_directories(installed / "1.2.76.AbC123");
  // "current" is a relative symlink to the versioned folder, and that link is what makes the
  // parent the installation folder.
  fs::create_directory_symlink("1.2.76.AbC123", installed / "current");
  EXPECT_EQ(installer_parameters(installed / "1.2.76.AbC123" / "lumora"),
            (std::vector<std::string>{"--silent", "--target=" + installed.string()}));
  // A versioned folder that `current` no longer points at is only itself.
  fs::create_directories(installed / "1.2.75.XyZ789");
  EXPECT_EQ(installer_parameters(installed / "1.2.75.XyZ789" / "lumora"),
            (std::vector<std::string>{"--silent", "--target=" + (installed / "1.2.75.XyZ789").string()}));
}

TEST_F(ApplyTest, NothingToApply) {
  // With no staging folder there is nothing to start, and the answer is ok(false) rather than an
  // error.
  fs::remove_all(staging_dir(data.path()));
  auto r = apply("/home/elev/Lumora/lumora");
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.value());

  // A portable copy answers false and leaves the staging folder alone.
  stage("1.2.77");
  // The portable marker sits beside the executable.
  write_file(data.path() / "stick" / kPortableMarkerName, "");
  r = apply(data.path() / "stick" / "lumora");
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.value());
  EXPECT_TRUE(fs::exists(staging_dir(data.path()) / kInstallerFileName));
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(ApplyTest, WithoutACopyTheStagedFileStartsInPlace) {
  // A temporary folder that does not exist means no private copy can be made.
  auto r = apply("/home/elev/Lumora/lumora", temp.path() / "missing-folder");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value());
  ASSERT_EQ(launcher.launches.size(), 1u);
  // The staged file itself is started, and the staging files stay on disk.
  EXPECT_EQ(launcher.launches[0].file, staging_dir(data.path()) / kInstallerFileName);
  EXPECT_TRUE(fs::exists(staging_dir(data.path()) / kStagedVersionFileName));
}

TEST_F(ApplyTest, UnsignedInstallersNeverStart) {
  struct Case {
    const char* name;
    std::function<void(ApplyTest&)> break_it;
  };
  // Re-signs the untouched installer for another version or feed, so only that part of the signed
  // text differs.
  auto sign_as = [](ApplyTest& t, const std::string& version, const std::string& feed) {
    write_file(staging_dir(t.data.path()) / kSignatureFileName, t.key.sign_update("installer", version, feed));
  };
  const Case cases[] = {
      {"tampered after staging", [](ApplyTest& t) { write_file(staging_dir(t.data.path()) / kInstallerFileName, "evil"); }},
      {"signature missing", [](ApplyTest& t) { fs::remove(staging_dir(t.data.path()) / kSignatureFileName); }},
      {"other key", [](ApplyTest& t) { t.config.publisher_key = TestKey().public_hex(); }},
      {"no key in the build", [](ApplyTest& t) { t.config.publisher_key.clear(); }},
      {"version text changed after staging", [](ApplyTest& t) {
         write_file(staging_dir(t.data.path()) / kStagedVersionFileName, "9.9.12");
       }},
      {"signed for an older version", [&](ApplyTest& t) { sign_as(t, "1.2.70", kFeed); }},
      {"signed for another feed", [&](ApplyTest& t) { sign_as(t, "1.2.77", "https://andre.example/v.json"); }},
      {"no feed address any more", [](ApplyTest& t) { t.config.feed_url.reset(); }},
  };
  // Each case first restores the key, feed, status and staging, so exactly one part is broken per
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    config.publisher_key = key.public_hex();
    config.feed_url = kFeed;
    store_update_status(initial_update_status());
    stage("1.2.77");
    c.break_it(*this);
    auto r = apply("/home/elev/Lumora/lumora");
    ASSERT_TRUE(r.ok());
    // A rejected installer is not an error: the answer is ok(false), nothing starts and nothing is
    // left in the private folder.
    EXPECT_FALSE(r.value());
    EXPECT_TRUE(launcher.launches.empty());
    for (const auto& e : fs::directory_iterator(temp.path() / "private")) ADD_FAILURE() << "left " << e.path();
    // The panel learns why.
    const auto notes = read_update_status().release_notes.value_or("");
    EXPECT_EQ(notes.rfind(kCheckFailedPrefix, 0), 0u) << notes;
  }
}
