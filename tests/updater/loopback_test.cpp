// The whole update path against a local https server with a certificate made here:
// feed, download, signature check, staging, and the start of a signed installer script.

#include <signal.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/router.h"
#include "core/blocking_pool.h"
#include "core/process.h"
#include "local_server.h"
#include "platform/fake/fake_host.h"
#include "test_support.h"
#include "updater/check.h"
#include "updater/commands.h"
#include "updater/config.h"
#include "updater/signature.h"
#include "updater/status.h"

namespace fs = std::filesystem;
using namespace lumora;
using namespace lumora::net;
using namespace lumora::updater;
using lumora::test::read_file;
using lumora::test::ScopedEnv;
using lumora::test::TempDir;
using lumora::test::TestKey;
using lumora::test::write_file;
using lumora::test::LocalServer;

namespace {

// Shared fixture: the certificates and both servers live for the whole suite in static pointers,
// while each test gets its own data folder, signing key and environment settings.
class LoopbackTest : public ::testing::Test {
 protected:
  // Runs once before any test. A failed ASSERT returns from this function, so no server after the
  // failing step is created.
  static void SetUpTestSuite() {
    work_ = new TempDir();
    const fs::path w = work_->path();
    // make_loopback_certificate answers an empty string on success and the openssl error text
    // otherwise, and the assertion prints that text.
    const std::string made = lumora::test::make_loopback_certificate(w / "cert.pem", w / "key.pem");
    ASSERT_TRUE(made.empty()) << made;
    // A second certificate nobody trusts.
    ASSERT_TRUE(lumora::test::make_loopback_certificate(w / "other.pem", w / "otherkey.pem").empty());
    fs::create_directories(w / "www" / "lumora");
    // Both servers serve the same www folder and share the work folder. Their port files differ by
    // scheme, as https.port and http.port, so neither overwrites the other.
    https_ = new LocalServer(w / "www", "https", w / "cert.pem", w / "key.pem", w);
    http_ = new LocalServer(w / "www", "http", w / "cert.pem", w / "key.pem", w);
    // ready() polls the port file up to 500 times at 10 ms, about five seconds, before it gives
    // up.
    ASSERT_TRUE(https_->ready());
    ASSERT_TRUE(http_->ready());
  }
  // Deleting each server sends its process SIGTERM through the LocalServer destructor, and the
  // work folder the servers used is released last.
  static void TearDownTestSuite() {
    delete https_;
    delete http_;
    delete work_;
  }
  void SetUp() override {
    // Resets the process-wide stored status so one test's check result cannot show up in the next.
    // TearDown does the same.
    store_update_status(initial_update_status());
    // The www folder is shared by the whole suite, so the files published by the previous test are
    // cleared first.
    fs::remove_all(www() / "lumora");
    fs::create_directories(www() / "lumora");
    runtime_dir = data.path() / "run";
    fs::create_directories(runtime_dir);
    // The runtime folder is owner-only. FeedDownloadVerifyStageApply later checks that the lumora
    // folder made inside it has exactly owner_all as well.
    fs::permissions(runtime_dir, fs::perms::owner_all);
    // Points config and runtime at this test's folder and the feed and download page at the local
    // https server, and trusts the suite's certificate. The loopback and test-key settings are
    // cleared so values from the outer environment cannot leak in.
    env.set("XDG_CONFIG_HOME", (data.path() / "config").string())
        .set("XDG_RUNTIME_DIR", runtime_dir.string())
        .set("LUMORA_UPDATE_FEED_URL", https_->base() + "/lumora/version.json")
        .set("LUMORA_DOWNLOAD_PAGE_URL", https_->base() + "/lumora/")
        .set("LUMORA_UPDATE_TEST_CA_FILE", (work_->path() / "cert.pem").string())
        .unset("LUMORA_UPDATE_TEST_LOOPBACK")
        .unset("LUMORA_UPDATE_TEST_PUBLIC_KEY");
    // The test key becomes the publisher key for this test, and TearDown clears it again with an
    // empty string.
    override_publisher_key(key.public_hex());
  }
  void TearDown() override {
    override_publisher_key("");
    store_update_status(initial_update_status());
  }

  static fs::path www() { return work_->path() / "www"; }
  // The policy FetcherRules calls trusted: loopback http off, and the suite's own certificate as
  // the trust file.
  NetPolicy trusted() const { return NetPolicy{false, (work_->path() / "cert.pem").string()}; }

  // This must be the same address publish signs over, because the signature binds the installer to
  // its feed.
  std::string feed() const { return https_->base() + "/lumora/version.json"; }

  // Publishes a signed installer script and a feed naming it.
  fs::path publish(const std::string& version) {
    // The installer script writes the arguments it was started with into this file, and tests wait
    // for it to appear.
    const fs::path record = data.path() / "installer-args.txt";
    const std::string script = lumora::test::recording_installer(record);
    write_file(www() / "lumora" / "Lumora-Setup.sh", script);
    // The signature covers the script bytes, the version and the feed address. It is stored as
    // base64 followed by a newline.
    write_file(www() / "lumora" / "Lumora-Setup.sh.sig", TestKey::base64(key.sign_update(script, version, feed())) + "\n");
    // The installer link goes through the server's /redirect/ path to the real file, so every
    // check also follows a redirect that stays on https.
    write_file(www() / "lumora" / "version.json",
               "{\"version\":\"" + version + "\",\"notes\":\"Nytt i " + version +
                   "\",\"winInstallerUrl\":\"" + https_->base() + "/redirect/" + https_->base() +
                   "/lumora/Lumora-Setup.sh\"}\n");
    return record;
  }

  // The command body the router runs on a worker, with the state copied after the refresh.
  Result<UpdateStatus> check_now(bool seb = false) {
    // A fresh state with only the data folder and the exam-browser flag set. With seb true the
    // check must not reach the network, as ExamBrowserMeansNoNetwork shows.
    AppState snapshot;
    snapshot.app_data_dir = data.path();
    snapshot.exam.seb_detected = seb;
    return updater::check_for_updates_now(snapshot);
  }

  // Polls up to 250 times at 20 ms, about five seconds, for a file written by a separately running
  // process.
  static std::optional<std::string> wait_for(const fs::path& p) {
    for (int i = 0; i < 250; ++i) {
      if (auto text = read_file(p)) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  // Raw static pointers keep the servers alive across tests. SetUpTestSuite creates them and
  // TearDownTestSuite deletes them.
  static TempDir* work_;
  static LocalServer* https_;
  static LocalServer* http_;
  TempDir data;
  TestKey key;
  ScopedEnv env;
  fs::path runtime_dir;
};

TempDir* LoopbackTest::work_ = nullptr;
LocalServer* LoopbackTest::https_ = nullptr;
LocalServer* LoopbackTest::http_ = nullptr;

}  // namespace

// Each case fetches a.txt under a different policy or address. Success is expected only for https
// with the suite's certificate, including a redirect that stays on https, and for loopback http
// with the test setting.
TEST_F(LoopbackTest, FetcherRules) {
  write_file(www() / "lumora" / "a.txt", "hei");
  const std::string a = "/lumora/a.txt";
  struct Case {
    const char* name;
    NetPolicy policy;
    std::string url;
    bool ok;
  };
  const std::string http = http_->base(), https = https_->base();
  const Case cases[] = {
      {"trusted https", trusted(), https + a, true},
      {"redirect within https", trusted(), https + "/redirect/" + https + a, true},
      {"untrusted certificate", NetPolicy{false, (work_->path() / "other.pem").string()}, https + a, false},
      {"system trust does not know it", NetPolicy{}, https + a, false},
      {"plain http refused", trusted(), http + a, false},
      {"redirect down to http refused", trusted(), https + "/redirect/" + http + a, false},
      {"loopback http with the test setting", NetPolicy{true, std::nullopt}, http + a, true},
      {"missing file", trusted(), https + "/lumora/none.txt", false},
      {"file scheme", NetPolicy{true, std::nullopt}, "file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fetcher for each case, so no case runs under another case's policy.
    auto f = make_curl_fetcher(c.policy);
    auto text = f->fetch_text(c.url, std::chrono::seconds(10), 1024);
    EXPECT_EQ(text.ok(), c.ok);
    if (c.ok && text.ok()) {
      EXPECT_EQ(text.value(), "hei");
    }
  }
  // Too long for the limit.
  auto f = make_curl_fetcher(trusted());
  // The body "hei" is three bytes, which is over the two-byte limit, so the fetch must fail.
  EXPECT_FALSE(f->fetch_text(https + a, std::chrono::seconds(10), 2).ok());
  // The loopback http allowance covers loopback hosts only: a public name is refused, while the
  // IPv6 loopback address is allowed.
  EXPECT_FALSE(url_allowed("http://example.org/x", NetPolicy{true, std::nullopt}));
  EXPECT_TRUE(url_allowed("http://[::1]:8080/x", NetPolicy{true, std::nullopt}));
}

TEST_F(LoopbackTest, DownloadThroughARedirectIntoAFile) {
  write_file(www() / "lumora" / "big.bin", std::string(300000, 'x'));
  auto f = make_curl_fetcher(trusted());
  const fs::path dest = data.path() / "dl";
  // The file is exactly the 300000-byte ceiling, so a download of exactly the limit must succeed
  // after the redirect.
  ASSERT_TRUE(f->download_file(https_->base() + "/redirect/" + https_->base() + "/lumora/big.bin", dest,
                               std::chrono::seconds(30), 300000));
  EXPECT_EQ(fs::file_size(dest), 300000u);
}

TEST_F(LoopbackTest, ADownloadStopsAtItsCeiling) {
  // 3 << 20 is 3145728 bytes, three times the 1 << 20 ceiling used below.
  write_file(www() / "lumora" / "big.bin", std::string(3 << 20, 'x'));
  auto f = make_curl_fetcher(trusted());
  const fs::path dest = data.path() / "dl";
  for (const std::string path : {"/lumora/big.bin", "/stream/3145728"}) {  // announced, then not
    SCOPED_TRACE(path);
    // Both sources send 3145728 bytes. The download must fail, and whatever it left behind may not
    // exceed 1048576 bytes.
    EXPECT_FALSE(f->download_file(https_->base() + path, dest, std::chrono::seconds(30), 1 << 20).ok());
    EXPECT_LE(fs::file_size(dest), 1u << 20);
  }
  // Exactly 1048576 bytes, the ceiling itself, is still allowed.
  EXPECT_TRUE(f->download_file(https_->base() + "/stream/1048576", dest, std::chrono::seconds(30), 1 << 20).ok());
  EXPECT_EQ(fs::file_size(dest), 1u << 20);
}

TEST_F(LoopbackTest, AHostThatHardlySendsIsGivenUpLongBeforeTheTimeLimit) {
  NetPolicy policy = trusted();
  // Two seconds below the low-speed limit ends a transfer, and the /slow/ path is expected to send
  // slower than that.
  policy.low_speed_time = std::chrono::seconds(2);
  auto f = make_curl_fetcher(policy);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(f->download_file(https_->base() + "/slow/100000", data.path() / "dl", std::chrono::seconds(120),
                                1 << 20).ok());
  EXPECT_FALSE(f->fetch_text(https_->base() + "/slow/100000", std::chrono::seconds(120), 1 << 20).ok());
  // Either call would have taken its whole 120 s without the low-speed limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

// The whole flow: publish 1.2.77, then check, which downloads, verifies and stages, then apply,
// which starts the installer.
TEST_F(LoopbackTest, FeedDownloadVerifyStageApply) {
  const fs::path record = publish("1.2.77");
  auto s = check_now();
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(s.value().update_available);
  ASSERT_TRUE(s.value().ready_to_install);
  EXPECT_EQ(s.value().staged_version, "1.2.77");
  EXPECT_EQ(s.value().release_notes, "Nytt i 1.2.77");
  // The stored status, read back on its own, agrees with the one the check returned.
  EXPECT_EQ(updater::get_update_status(data.path()).value().staged_version, "1.2.77");

  auto launched = updater::apply_staged_update_now(data.path());
  ASSERT_TRUE(launched.ok()) << launched.error();
  // ok() says the call worked, and value() says an installer was actually started.
  ASSERT_TRUE(launched.value());
  const auto args = wait_for(record);
  ASSERT_TRUE(args);
  // The installer must be told to install into the folder of the running test binary.
  const fs::path exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(*args, "--silent\n--target=" + exe_dir.string() + "\n");
  // Applying removes the staging folder and leaves a versioned copy of the installer under the
  // runtime folder.
  EXPECT_FALSE(fs::exists(staging_dir(data.path())));
  EXPECT_TRUE(fs::exists(runtime_dir / "lumora" / "Lumora-Setup-1.2.77.run"));
  EXPECT_EQ(fs::status(runtime_dir / "lumora").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(LoopbackTest, ExamBrowserMeansNoNetwork) {
  publish("1.2.77");
  // The feed is published, yet with the exam-browser flag nothing is found and nothing is staged.
  auto s = check_now(true);
  ASSERT_TRUE(s.ok());
  EXPECT_FALSE(s.value().update_available);
  EXPECT_FALSE(fs::exists(staging_dir(data.path())));
}

// A build without a key of its own trusts the test key of the settings (the end-to-end test
// starts the real program so); one with a key never does.
TEST_F(LoopbackTest, TestKeyFromTheSettings) {
  publish("1.2.77");
  // Clears the in-code override, so only the built-in key or the LUMORA_UPDATE_TEST_PUBLIC_KEY
  // setting can supply the publisher key.
  override_publisher_key("");
  env.set("LUMORA_UPDATE_TEST_PUBLIC_KEY", key.public_hex());
  // A build with its own key ignores the setting, so the test stops after checking that.
  if (!built_in_publisher_key().empty()) {
    EXPECT_EQ(config_from_settings().publisher_key, built_in_publisher_key());
    return;
  }
  EXPECT_EQ(config_from_settings().publisher_key, key.public_hex());
  auto s = check_now();
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(s.value().ready_to_install);
}

TEST_F(LoopbackTest, InstallerSignedByAnotherKeyIsDropped) {
  publish("1.2.77");
  // A freshly made key that signed nothing. The feed is still read, so an update shows, but the
  // installer fails verification and the staging folder ends up empty.
  override_publisher_key(TestKey().public_hex());
  auto s = check_now();
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(s.value().update_available);
  EXPECT_FALSE(s.value().ready_to_install);
  EXPECT_TRUE(fs::is_empty(staging_dir(data.path())));
}

// The router's answer to a started installer is the end of the process, with exit code 0.
TEST_F(LoopbackTest, ApplyCommandEndsTheProcessAfterTheStart) {
  const fs::path record = publish("1.2.77");
  // The update must be staged before the apply command has anything to start.
  ASSERT_TRUE(check_now().value().ready_to_install);

  // EXPECT_EXIT runs the block in a child process and passes only on exit code 0. The respond
  // callback (code 3) and the 30-second fallback (code 4) both mark failure.
  EXPECT_EXIT(
      {
        fake::FakeApp app;
        app.data = data.path();
        auto main = app.add_window("main");
        AppState st;
        st.app_data_dir = data.path();
        SharedState shared(st);
        BlockingPool pool;
        SubsystemState live;
        Router router(app, shared, live, pool);
        Call call;
        call.name = "apply_staged_update_now";
        call.args_json = "{}";
        call.window = main;
        call.respond = [](Answer a) {
          // Reaching respond means the router answered instead of ending the process.
          std::fprintf(stderr, "answered %s\n", a.json.c_str());
          std::_Exit(3);
        };
        router.dispatch_command(std::move(call));
        // The body runs on the command thread and ends the process from there.
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  // The installer started in the child writes the record on its own schedule, so the parent waits
  // for it.
  const auto args = wait_for(record);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->substr(0, 9), "--silent\n");
  EXPECT_FALSE(fs::exists(staging_dir(data.path())));
}
