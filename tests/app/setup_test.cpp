/*
 * Tests setup_app, which runs a fixed sequence of injectable steps and returns the SharedState it
 * builds. Recorder supplies every step as a lambda that appends its name to order and keeps the
 * paths and flags it received. This lets tests check the order, the folders each step got, and how
 * the browser probe's result reaches dictation and restore. Its tray and popup steps return
 * errors, which shows that failures are reported on stderr while setup still completes. The last
 * test calls default_setup_steps directly on real files to check which leftovers the start
 * removes.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/setup.h"
#include "core/paths.h"
#include "platform/fake/fake_host.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

struct Recorder {
  SubsystemState live;
  std::vector<std::string> order;
  // The value the probe step returns; false unless a test sets it.
  bool seb = false;
  // Optional, so "never called" can be told apart from a call that received false.
  std::optional<bool> dictation_seb, restore_seb;
  fs::path shortcut_dir, dictation_dir, supervisor_dir;
  std::vector<fs::path> downloads_dirs;

  SetupSteps steps() {
    SetupSteps s;
    s.start_input_hook_thread = [this] { order.push_back("hook"); };
    s.install_desktop_shortcut_once = [this](const fs::path& d) { order.push_back("shortcut"); shortcut_dir = d; };
    // The seed database and the speech folder are resolved under the resources root that setup
    // passes in.
    s.resolve_seed_db_path = [this](const fs::path& r) { order.push_back("seed"); return r / "lumora_seed.db"; };
    s.resolve_piper_dir = [this](const fs::path& r) { order.push_back("piper"); return r / "speech"; };
    s.remove_unfinished_downloads = [this](const fs::path& d, const fs::path& p) {
      order.push_back("downloads");
      downloads_dirs = {d, p};
    };
    s.start_model_warm_up = [this](const fs::path&) { order.push_back("warm_up"); };
    s.exam_guard_pin = [this] { order.push_back("pin"); return std::string("4321"); };
    s.detect_safe_exam_browser = [this] { order.push_back("probe"); return seb; };
    s.prepare_dictation_model = [this](stt::DictationState&, const fs::path& d, bool f) {
      order.push_back("dictation");
      dictation_dir = d;
      dictation_seb = f;
    };
    s.start_update_supervisor = [this](App&, SubsystemState&, const fs::path& d) {
      order.push_back("supervisor");
      supervisor_dir = d;
    };
    s.restore_window_after_update = [this](const std::shared_ptr<Window>&, const fs::path&, bool f) {
      order.push_back("restore");
      restore_seb = f;
    };
    // Both steps always fail, so each run exercises the reporting path.
    s.build_tray = [this](App&, SubsystemState&) -> Status { order.push_back("tray"); return Err{"ingen tray"}; };
    s.create_caret_popup_window = [this](App&) -> Status { order.push_back("popup"); return Err{"ingen popup"}; };
    return s;
  }
};

TEST(Setup, RunsEveryStepInOrderAndBuildsTheState) {
  // The process id keeps concurrent runs of this binary from sharing a folder.
  const fs::path root = fs::temp_directory_path() / ("lumora-setup-" + std::to_string(::getpid()));
  fake::FakeApp app;
  app.resources = root / "res";
  app.data = root / "a" / "b" / "data";
  app.add_window("main");
  Recorder rec;
  rec.seb = true;
  SharedState& shared = setup_app(app, rec.live, rec.steps());
  // Every step runs exactly once, in this order, when a main window exists.
  EXPECT_EQ(rec.order, (std::vector<std::string>{"hook", "shortcut", "seed", "piper", "downloads", "warm_up", "pin", "probe",
                                                 "dictation", "supervisor", "restore", "tray", "popup"}));
  EXPECT_TRUE(fs::is_directory(root / "a/b/data"));  // created with its parents
  EXPECT_EQ(rec.shortcut_dir, root / "a/b/data");
  EXPECT_EQ(rec.supervisor_dir, root / "a/b/data");
  // The download cleanup gets the data folder and the already resolved speech folder, so it must
  // run after "piper".
  EXPECT_EQ(rec.downloads_dirs, (std::vector<fs::path>{root / "a/b/data", root / "res/speech"}));
  // The probe returned true, and that same value reaches both dictation and restore.
  EXPECT_EQ(rec.dictation_seb, true);
  EXPECT_EQ(rec.restore_seb, true);
  auto g = shared.lock();
  ASSERT_TRUE(g);
  EXPECT_EQ((*g)->seed_db_path, root / "res/lumora_seed.db");
  EXPECT_EQ((*g)->piper_dir, root / "res/speech");
  EXPECT_EQ((*g)->exam.guard_pin, "4321");
  EXPECT_TRUE((*g)->exam.seb_detected);
  // Manual exam lock is on after every setup.
  EXPECT_TRUE((*g)->exam.manual_lock);
  fs::remove_all(root);
}

TEST(Setup, WithoutFoldersOrMainWindowItStillCompletes) {
  // With no data folder the state uses ".", and the seed path resolves relative to it.
  fake::FakeApp app;  // no resource folder, no data folder, no windows
  Recorder rec;
  ::testing::internal::CaptureStderr();
  SharedState& shared = setup_app(app, rec.live, rec.steps());
  const std::string told = ::testing::internal::GetCapturedStderr();
  // Neither the tray nor the popup window could be made: each is told once, with its reason.
  EXPECT_EQ(told,
            "Ikonet i systemstatusfeltet ble ikke laget: ingen tray. Lumora kjører videre uten.\n"
            "Forslagsvinduet ble ikke laget: ingen popup. Lumora kjører videre uten.\n");
  // Without a main window the restore step is skipped; the steps after it still run.
  EXPECT_EQ(std::count(rec.order.begin(), rec.order.end(), "restore"), 0);
  EXPECT_EQ(rec.order.back(), "popup");
  // The probe returned its default false, which dictation received.
  EXPECT_EQ(rec.dictation_seb, false);
  auto g = shared.lock();
  ASSERT_TRUE(g);
  EXPECT_EQ((*g)->app_data_dir, fs::path("."));
  EXPECT_EQ((*g)->seed_db_path, fs::path("./lumora_seed.db"));
  EXPECT_TRUE((*g)->exam.manual_lock);  // exam mode is on at every start
  EXPECT_FALSE((*g)->exam.seb_detected);
}

TEST(Setup, ADataFolderThatCannotBeCreatedIsLeftAsIs) {
  const fs::path root = fs::temp_directory_path() / ("lumora-setup-file-" + std::to_string(::getpid()));
  fs::create_directories(root);
  // A regular file where a parent folder should be makes folder creation fail.
  std::ofstream(root / "blocker") << "x";  // a file where a folder should go
  fake::FakeApp app;
  app.data = root / "blocker" / "data";
  Recorder rec;
  SharedState& shared = setup_app(app, rec.live, rec.steps());
  auto g = shared.lock();
  ASSERT_TRUE(g);
  // The state keeps the path it could not create, and setup still runs through to the last step.
  EXPECT_EQ((*g)->app_data_dir, root / "blocker/data");
  EXPECT_EQ(rec.order.back(), "popup");
  fs::remove_all(root);
}

// Parts that downloads cut short by the end of an earlier run left behind go at the next start;
// finished files stay.
TEST(Setup, TheStartRemovesWhatUnfinishedDownloadsLeft) {
  const fs::path root = fs::temp_directory_path() / ("lumora-setup-parts-" + std::to_string(::getpid()));
  // XDG_DATA_HOME is saved so it can be put back, then pointed into root, so the data folder
  // resolves to root/xdg/kAppId.
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = old_data ? std::optional<std::string>(old_data) : std::nullopt;
  ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  const fs::path data = root / "xdg" / paths::kAppId;
  const fs::path piper = root / "speech";
  const fs::path staged = data / "updates" / "staged";
  // Leftovers include .part files, a .json.new file and a dot-prefixed name with a suffix after
  // .part, in both the data and speech folders and in the staged updates folder.
  const std::vector<fs::path> parts = {data / "models" / "en_model.onnx.part", data / "models" / "en_model.onnx.json.new",
                                       piper / "models" / "de_model.onnx.part",
                                       data / "stt" / "nb-whisper-base-q5_0.bin.part",
                                       staged / ".Lumora-Update-Setup.exe.part-a1B2c3"};
  const std::vector<fs::path> kept = {data / "models" / "en_model.onnx", data / "stt" / "nb-whisper-base-q5_0.bin",
                                      staged / "staged_version.txt"};
  for (const auto& p : parts) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "half";
  }
  for (const auto& p : kept) std::ofstream(p) << "whole";
  // Called directly rather than through setup_app, so only this step acts on the files.
  default_setup_steps().remove_unfinished_downloads(data, piper);
  for (const auto& p : parts) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  // Restores or clears the variable so later tests see the original environment.
  if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  fs::remove_all(root);
}

}  // namespace
}  // namespace lumora
