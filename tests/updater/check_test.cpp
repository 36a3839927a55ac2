/*
 * Tests check_for_updates, which reads the version feed through a fetcher and compares it with the
 * running version. For a newer version it downloads the installer and its signature into the
 * staging folder. It keeps them only when the signature matches the publisher key, the version and
 * the feed address. Every result is stored as the shared update status, which later reads and
 * apply_staged_update rely on. FakeFetcher serves bodies by URL and records the requests, time
 * limits, download targets and size ceilings; the fixture resets the stored status around every
 * test.
 */
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "fake_fetcher.h"
#include "core/json_writer.h"
#include "repo_version.h"
#include "test_support.h"
#include "updater/apply.h"
#include "updater/check.h"
#include "updater/status.h"
#include "updater/texts.h"

namespace fs = std::filesystem;
using namespace lumora;
using namespace lumora::updater;
using lumora::test::FakeFetcher;
using lumora::test::TempDir;
using lumora::test::TestKey;
using lumora::test::write_file;

namespace {

constexpr const char* kFeed = "https://oppdatering.example/lumora/version.json";
constexpr const char* kPage = "https://oppdatering.example/lumora/";
constexpr const char* kSetup = "https://oppdatering.example/lumora/lumora-setup-1.2.77.run";
const std::string kInstaller = "#!/bin/sh\nexit 0\n";

class CheckTest : public ::testing::Test {
 public:
  void SetUp() override {
    store_update_status(initial_update_status());
    config.feed_url = kFeed;
    config.download_page_url = kPage;
    config.publisher_key = key.public_hex();
    exe = data.path() / "app" / "lumora";
  }
  void TearDown() override { store_update_status(initial_update_status()); }

  // The feed, and the installer signed as `version` (the feed's) on this feed.
  void offer(const std::string& feed, const std::string& link = kSetup, const std::string& body = kInstaller,
             const std::string& version = "1.2.77") {
    // The signature is served at signature_url of the link and binds the body, the given version
    // and this feed.
    fetcher.bodies[kFeed] = feed;
    fetcher.bodies[link] = body;
    fetcher.bodies[signature_url(link)] = key.sign_update(body, version, kFeed);
  }
  // A failure reason is release-note text that starts with kCheckFailedPrefix.
  static bool is_reason(const std::optional<std::string>& notes) {
    return notes && notes->rfind(kCheckFailedPrefix, 0) == 0;
  }
  // seb is true in the exam-browser case, where no request is made.
  UpdateStatus check(bool seb = false) { return check_for_updates(config, fetcher, exe, data.path(), seb); }
  fs::path staged(const char* name) const { return staging_dir(data.path()) / name; }
  std::vector<fs::path> staging_files() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code form makes a missing staging folder read as empty instead of throwing.
    for (const auto& e : fs::directory_iterator(staging_dir(data.path()), ec)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  TempDir data;
  TestKey key;
  FakeFetcher fetcher;
  UpdaterConfig config;
  std::optional<fs::path> exe;
};

}  // namespace

TEST_F(CheckTest, SameVersionUsesTheDownloadPage) {
  const std::string v = lumora::test::repo_version();
  // The feed offers the repository's own version, so there is no update.
  offer("{\"version\":\"" + v + "\"}");
  auto s = check();
  EXPECT_EQ(to_json(s),
            "{\"currentVersion\":\"" + v + "\",\"latestVersion\":\"" + v + "\",\"updateAvailable\":false,"
            "\"readyToInstall\":false,\"stagedVersion\":null,\"releaseNotes\":null,"
            "\"downloadUrl\":\"https://oppdatering.example/lumora/\",\"isPortable\":false}");
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{kFeed});
  // The feed is fetched with a 10 second limit.
  EXPECT_EQ(fetcher.times.front(), std::chrono::seconds(10));
  EXPECT_EQ(to_json(read_update_status()), to_json(s));
}

TEST_F(CheckTest, StagesTheMsiLinkUnderTheInstallerName) {
  const std::string msi = "https://oppdatering.example/lumora/Lumora.msi?token=1";
  // The version is trimmed of its spaces. With winInstallerUrl null, the MSI link is the one
  // downloaded.
  offer(R"({"version":" 1.2.77 ","notes":"Bedre ordbok","winInstallerUrl":null,"winMsiUrl":")" + msi + "\"}", msi);
  auto s = check();
  EXPECT_TRUE(s.update_available);
  EXPECT_TRUE(s.ready_to_install);
  EXPECT_EQ(s.latest_version, "1.2.77");
  EXPECT_EQ(s.staged_version, "1.2.77");
  EXPECT_EQ(s.release_notes, "Bedre ordbok");
  EXPECT_EQ(s.download_url, msi);
  EXPECT_EQ(lumora::test::read_file(staged(kInstallerFileName)), kInstaller);
  EXPECT_EQ(lumora::test::read_file(staged(kStagedVersionFileName)), "1.2.77");
  EXPECT_EQ(staging_files(), (std::vector<fs::path>{kInstallerFileName, kSignatureFileName, kStagedVersionFileName}));
  EXPECT_EQ(fs::status(staged(kInstallerFileName)).permissions() & fs::perms::all, fs::perms::owner_all);
  // Downloaded under a temporary name, with the time limit of an installer.
  ASSERT_EQ(fetcher.download_targets.size(), 1u);
  // The download goes to a temporary name, and only the kept result carries the installer name.
  EXPECT_NE(fetcher.download_targets[0].filename(), kInstallerFileName);
  EXPECT_EQ(fetcher.times[1], std::chrono::seconds(180));
  EXPECT_EQ(fetcher.download_ceilings, (std::vector<std::uintmax_t>{kInstallerMaxBytes}));
  // The signature address puts .sig before the query, so Lumora.msi?token=1 becomes
  // Lumora.msi.sig?token=1.
  EXPECT_EQ(fetcher.requests[2], "https://oppdatering.example/lumora/Lumora.msi.sig?token=1");
  EXPECT_EQ(lumora::test::read_file(staged(kSignatureFileName)), key.sign_update(kInstaller, "1.2.77", kFeed));

  // Staged already: the second check downloads nothing.
  fetcher.requests.clear();
  s = check();
  EXPECT_TRUE(s.ready_to_install);
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{kFeed});
}

TEST_F(CheckTest, NewerWithoutLinkPointsToTheDownloadPage) {
  // A macDmgUrl is not taken as an installer link, so the answer points to the download page.
  offer(R"({"version":"1.2.77","macDmgUrl":"https://x/y.dmg"})");
  auto s = check();
  EXPECT_TRUE(s.update_available);
  EXPECT_FALSE(s.ready_to_install);
  EXPECT_EQ(s.download_url, kPage);
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{kFeed});
}

TEST_F(CheckTest, PortableNeverDownloads) {
  write_file(exe->parent_path() / kPortableMarkerName, "");
  // A portable copy never downloads; it is pointed at the portable zip instead.
  offer(R"({"version":"1.2.77","winInstallerUrl":"https://x/i.exe","winPortableZipUrl":"https://x/p.zip"})");
  auto s = check();
  EXPECT_TRUE(s.is_portable);
  EXPECT_TRUE(s.update_available);
  EXPECT_FALSE(s.ready_to_install);
  EXPECT_EQ(s.download_url, "https://x/p.zip");
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{kFeed});
}

TEST_F(CheckTest, BadInstallersAreNeverStaged) {
  struct Case {
    const char* name;
    std::function<void(CheckTest&)> break_it;
    bool link_offered;  // only a failed download leaves the feed's link for a manual download
  };
  // Each case breaks one part of an otherwise valid offer. The parts are the signing key, the
  // signed file, the signed version, the signed feed, the signed text itself and the presence of a
  // signature. The rest are the download, the key in the build and the https scheme of the link.
  const Case cases[] = {
      {"wrong key", [](CheckTest& t) { t.fetcher.bodies[signature_url(kSetup)] = TestKey().sign_update(kInstaller, "1.2.77", kFeed); }, false},
      {"signature of another file", [](CheckTest& t) { t.fetcher.bodies[signature_url(kSetup)] = t.key.sign_update("x", "1.2.77", kFeed); }, false},
      {"older installer replayed as newer", [](CheckTest& t) { t.fetcher.bodies[signature_url(kSetup)] = t.key.sign_update(kInstaller, "1.2.70", kFeed); }, false},
      {"signed for another feed", [](CheckTest& t) {
         t.fetcher.bodies[signature_url(kSetup)] = t.key.sign_update(kInstaller, "1.2.77", "https://andre.example/v.json");
       }, false},
      {"signature over the bare file", [](CheckTest& t) { t.fetcher.bodies[signature_url(kSetup)] = t.key.sign(kInstaller); }, false},
      {"no signature", [](CheckTest& t) { t.fetcher.bodies.erase(signature_url(kSetup)); }, false},
      {"download fails", [](CheckTest& t) { t.fetcher.bodies.erase(kSetup); }, true},
      {"build without key", [](CheckTest& t) { t.config.publisher_key.clear(); }, false},
      {"plain http link", [](CheckTest& t) {
         t.fetcher.bodies[kFeed] = R"({"version":"1.2.77","winInstallerUrl":"http://oppdatering.example/i.run"})";
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Staging and bodies are reset so that each case starts from a clean offer.
    fs::remove_all(staging_dir(data.path()));
    fetcher.bodies.clear();
    offer(std::string(R"({"version":"1.2.77","notes":"Nytt","winInstallerUrl":")") + kSetup + "\"}");
    c.break_it(*this);
    auto s = check();
    EXPECT_TRUE(s.update_available);
    EXPECT_FALSE(s.ready_to_install);
    EXPECT_EQ(s.staged_version, std::nullopt);
    // No half file, no signature, no version text: nothing under any name.
    EXPECT_EQ(staging_files(), std::vector<fs::path>{});
    // The panel is told why, and a rejected link is never offered for a manual download.
    EXPECT_TRUE(is_reason(s.release_notes)) << s.release_notes.value_or("(ingen)");
    // Only a failed download keeps the feed's link; every other rejection points to the download
    // page.
    EXPECT_EQ(s.download_url, c.link_offered ? std::optional<std::string>(kSetup) : std::optional<std::string>(kPage));
    EXPECT_EQ(read_update_status().release_notes, s.release_notes);
  }
}

TEST_F(CheckTest, ReplacesAnOlderStagedInstaller) {
  write_file(staged(kInstallerFileName), "old");
  // A partial file left by a crash is cleared along with the old installer.
  write_file(staged(".Lumora-Update-Setup.run.part-AbC123"), "left by a crash");
  write_file(staged(kStagedVersionFileName), "1.2.77");
  offer(std::string(R"({"version":"1.2.78","winInstallerUrl":")") + kSetup + "\"}", kSetup, kInstaller, "1.2.78");
  auto s = check();
  EXPECT_EQ(s.staged_version, "1.2.78");
  EXPECT_EQ(lumora::test::read_file(staged(kInstallerFileName)), kInstaller);
  EXPECT_EQ(staging_files(), (std::vector<fs::path>{kInstallerFileName, kSignatureFileName, kStagedVersionFileName}));
}

TEST_F(CheckTest, FailuresAnswerTheOnDiskStatus) {
  // An installer staged without a signature stands for an earlier download, and every case must
  // still report it as ready with its version.
  write_file(staged(kInstallerFileName), "x");
  write_file(staged(kStagedVersionFileName), "1.2.77");
  struct Case {
    const char* name;
    std::optional<std::string> feed_body;
    bool seb;
    std::optional<std::string> feed_url;
  };
  const Case cases[] = {
      {"exam browser", std::string(R"({"version":"1.3.0"})"), true, kFeed},
      {"no feed address", std::string(R"({"version":"1.3.0"})"), false, std::nullopt},
      {"feed over http", std::string(R"({"version":"1.3.0"})"), false, std::string("http://oppdatering.example/v.json")},
      {"feed unreachable", std::nullopt, false, kFeed},
      {"empty body", std::string(""), false, kFeed},
      {"second value", std::string(R"({"version":"1.3.0"}{"version":"1.3.1"})"), false, kFeed},
      {"version as number", std::string(R"({"version":1.3})"), false, kFeed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier check offered a link; a rejected feed must not leave it on offer.
    UpdateStatus earlier = initial_update_status();
    earlier.download_url = "https://gammel.example/lumora-setup.run";
    earlier.release_notes = "Nytt i 1.2.77";
    store_update_status(earlier);
    fetcher.bodies.clear();
    fetcher.requests.clear();
    if (c.feed_body) fetcher.bodies[kFeed] = *c.feed_body;
    config.feed_url = c.feed_url;
    auto s = check(c.seb);
    EXPECT_EQ(s.latest_version, "1.2.77");
    EXPECT_TRUE(s.ready_to_install);
    // With the exam browser, no feed address or a plain http feed, nothing is fetched at all.
    if (c.seb || !c.feed_url || c.feed_url->rfind("http:", 0) == 0) {
      EXPECT_TRUE(fetcher.requests.empty());
    }
    if (c.seb) {
      // No check was made: nothing failed, nothing changes.
      EXPECT_EQ(s.release_notes, "Nytt i 1.2.77");
      EXPECT_EQ(s.download_url, earlier.download_url);
    } else {
      EXPECT_TRUE(is_reason(s.release_notes)) << s.release_notes.value_or("(ingen)");
      EXPECT_EQ(s.download_url, kPage);
      // Kept for the panel, also through a later refresh from the disk.
      EXPECT_EQ(get_update_status(data.path(), exe).release_notes, s.release_notes);
    }
  }
}

TEST_F(CheckTest, TheReasonSaysWhatFailed) {
  struct Case {
    const char* name;
    std::optional<std::string> feed_url;
    std::optional<std::string> feed_body;
    std::string expected;
  };
  // The reasons are: no address, not https, unreachable, an invalid body, and an installer
  // rejected because it was signed for 1.2.70 while the feed says 1.2.77.
  const Case cases[] = {
      {"no address", std::nullopt, std::nullopt, no_feed_text()},
      {"not https", std::string("http://oppdatering.example/v.json"), std::nullopt, feed_not_https_text()},
      {"unreachable", kFeed, std::nullopt, feed_unreachable_text(kFeed)},
      {"invalid", kFeed, std::string("<html>"), feed_invalid_text(kFeed)},
      {"rejected installer", kFeed,
       std::string(R"({"version":"1.2.77","winInstallerUrl":")") + kSetup + "\"}", rejected_installer_text("1.2.77")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fetcher.bodies.clear();
    // Bodies are set only when the case has a feed; without a body, the feed is unreachable.
    if (c.feed_body) offer(*c.feed_body, kSetup, kInstaller, "1.2.70");
    config.feed_url = c.feed_url;
    EXPECT_EQ(check().release_notes, c.expected);
  }
  // A good check afterwards replaces the reason with the feed's own notes.
  config.feed_url = kFeed;
  offer(R"({"version":"1.2.76","notes":"Alt er bra"})");
  EXPECT_EQ(check().release_notes, "Alt er bra");
}

TEST_F(CheckTest, TwoChecksAtOnceDownloadOnce) {
  offer(std::string(R"({"version":"1.2.77","winInstallerUrl":")") + kSetup + "\"}");
  // The delay keeps the first download running while the second check begins.
  fetcher.download_delay = std::chrono::milliseconds(200);
  UpdateStatus a, b;
  std::thread first([&] { a = check(); });
  std::thread second([&] { b = check(); });
  first.join();
  second.join();
  // Only one download happens, yet both checks report the installer as ready.
  EXPECT_EQ(fetcher.download_targets.size(), 1u);
  EXPECT_TRUE(a.ready_to_install);
  EXPECT_TRUE(b.ready_to_install);
}

// Starting the staged installer never waits for a download of the next one.
TEST_F(CheckTest, ApplyDoesNotWaitForADownload) {
  write_file(staged(kInstallerFileName), kInstaller);
  write_file(staged(kSignatureFileName), key.sign_update(kInstaller, "1.2.77", kFeed));
  write_file(staged(kStagedVersionFileName), "1.2.77");
  offer(std::string(R"({"version":"1.2.78","winInstallerUrl":")") + kSetup + "\"}", kSetup, kInstaller, "1.2.78");
  // downloading tells the test that the check has reached its download, and release lets that
  // download go on.
  std::promise<void> downloading, release;
  auto released = release.get_future().share();
  // Blocks the checker's download until the test releases it.
  fetcher.before_download = [&] {
    downloading.set_value();
    released.wait();
  };
  std::thread checker([&] { check(); });
  downloading.get_future().wait();

  // Accepts every start, so only the timing is under test.
  struct NoStart : InstallerLauncher {
    bool shell_launch(const fs::path&, const std::vector<std::string>&, bool) override { return true; }
    Status start_direct(const fs::path&, const std::string&) override { return ok_status(); }
  } launcher;
  auto applied = std::async(std::launch::async, [&] {
    return apply_staged_update(config, launcher, exe, data.path(), std::nullopt);
  });
  // The apply must finish while the download is still held, within 20 seconds.
  const bool finished = applied.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // The download is released before asserting, so the checker thread can always be joined.
  release.set_value();
  checker.join();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(applied.get().value());
}
