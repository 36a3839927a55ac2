/*
 * Tests how the main window's state is written to a file before an automatic restart, and how
 * restore_window_after_update reads that file, applies it and removes it. The writer test checks
 * the exact JSON text and that writing leaves only the file itself behind. Each restore test
 * writes raw text through the fixture, runs the restore against a fake window, then compares the
 * window's recorded operations, its emitted events and the process-wide MAIN_WINDOW_HIDDEN flag.
 * That flag is global, so it is reset around every test and before every table case, which keeps
 * one case's hidden state out of the next.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/restart_state.h"
#include "fixtures/temp_dir.h"
#include "app/windows.h"
#include "platform/fake/fake_host.h"

namespace fs = std::filesystem;
using namespace lumora;

namespace {

class RestoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    // MAIN_WINDOW_HIDDEN is process-wide, so it is cleared here and again in TearDown; a test that
    // left it true would change what later tests in the same binary see.
    MAIN_WINDOW_HIDDEN = false;
    main = std::make_shared<fake::FakeWindow>("main");
  }
  void TearDown() override {
    MAIN_WINDOW_HIDDEN = false;
  }
  // Writes the text exactly as given, in binary mode, so malformed and non-UTF-8 cases reach the
  // reader byte for byte. The temporary stream is flushed and closed at the end of the statement,
  // before the restore runs.
  void write(const std::string& text) { std::ofstream(auto_restart_state_path(dir), std::ios::binary) << text; }
  // tmp must be declared before dir, because members are built in declaration order and dir's
  // initializer reads tmp.path().
  lumora::testing::TempDir tmp{"lumora-restore"};
  fs::path dir = tmp.path();
  std::shared_ptr<fake::FakeWindow> main;
};

}  // namespace

// A default-constructed state writes all three flags false. The braced values fill was_hidden,
// was_minimized and was_micro in that order, as the expected text for {true, false, true} shows.
TEST(RestartStateFile, WriterForm) {
  EXPECT_EQ(auto_restart_state_text({}), "{\"was_hidden\":false,\"was_minimized\":false,\"was_micro\":false}");
  EXPECT_EQ(auto_restart_state_text({true, false, true}), "{\"was_hidden\":true,\"was_minimized\":false,\"was_micro\":true}");
  lumora::testing::TempDir tmp("lumora-restart");
  const fs::path& dir = tmp.path();
  ASSERT_TRUE(write_auto_restart_state(dir, {false, true, false}).ok());
  std::ifstream in(auto_restart_state_path(dir), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "{\"was_hidden\":false,\"was_minimized\":true,\"was_micro\":false}");
  // Only the file itself is left, no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // Removal is checked by absence alone.
  remove_auto_restart_state(dir);
  EXPECT_FALSE(fs::exists(auto_restart_state_path(dir)));
  // A target directory that does not exist makes the write fail; it is not created.
  EXPECT_FALSE(write_auto_restart_state(dir / "missing", {}).ok());
}

// Each case gives the file text (or none), the window operations expected and the hidden flag
// expected. For example, was_minimized alone produces a single hide and sets the flag. Text with
// spaces after the colons, bad UTF-8 or nothing at all produces no operation. Every case must
// leave no file and emit no event.
TEST_F(RestoreTest, WithoutExamBrowser) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> ops;
    bool hidden_flag;
  };
  const Case cases[] = {
      {"no file", std::nullopt, {}, false},
      {"hidden", R"({"was_hidden":true,"was_minimized":false,"was_micro":false})", {"hide"}, true},
      {"minimised comes back hidden", R"({"was_hidden":false,"was_minimized":true,"was_micro":false})", {"hide"}, true},
      {"micro keeps its size", R"({"was_hidden":false,"was_minimized":false,"was_micro":true})", {"set_size"}, false},
      {"hidden wins over micro", R"({"was_hidden":true,"was_minimized":false,"was_micro":true})", {"hide"}, true},
      {"spaces after the colons", R"({"was_hidden": true, "was_minimized": true, "was_micro": true})", {}, false},
      {"not UTF-8", "{\"was_hidden\":true\xff}", {}, false},
      {"empty", "", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh flag and window per case, so ops and the flag reflect this case only.
    MAIN_WINDOW_HIDDEN = false;
    main = std::make_shared<fake::FakeWindow>("main");
    if (c.file) write(*c.file);
    restore_window_after_update(main, dir, false);
    EXPECT_EQ(main->ops, c.ops);
    EXPECT_EQ(MAIN_WINDOW_HIDDEN.load(), c.hidden_flag);
    EXPECT_FALSE(fs::exists(auto_restart_state_path(dir)));
    EXPECT_TRUE(main->events.empty());
  }
  // A micro restore also sets the window's inner size, here to 64 by 64.
  main = std::make_shared<fake::FakeWindow>("main");
  write(R"({"was_hidden":false,"was_minimized":false,"was_micro":true})");
  restore_window_after_update(main, dir, false);
  EXPECT_EQ(main->inner.width, 64);
  EXPECT_EQ(main->inner.height, 64);
}

// With the exam browser present, the file's flags are ignored: the window is shown and focused,
// one reopen event with a null payload is emitted, the hidden flag is cleared and any file is
// removed. This holds whether a file exists or not.
TEST_F(RestoreTest, ExamBrowserShowsTheWindow) {
  for (bool with_file : {true, false}) {
    SCOPED_TRACE(with_file);
    main = std::make_shared<fake::FakeWindow>("main");
    // The flag starts true so the test can see the restore clear it.
    MAIN_WINDOW_HIDDEN = true;
    if (with_file) write(R"({"was_hidden":true,"was_minimized":false,"was_micro":true})");
    restore_window_after_update(main, dir, true);
    EXPECT_EQ(main->ops, (std::vector<std::string>{"show", "set_focus"}));
    ASSERT_EQ(main->events.size(), 1u);
    EXPECT_EQ(main->events[0].first, "lumora-reopen-activate");
    EXPECT_EQ(main->events[0].second, "null");
    EXPECT_FALSE(MAIN_WINDOW_HIDDEN.load());
    EXPECT_FALSE(fs::exists(auto_restart_state_path(dir)));
  }
}

TEST_F(RestoreTest, FailingWindowOperationsAreDropped) {
  // Every window operation now fails, but the hidden flag is still set and the file still removed,
  // so a failed operation does not stop the restore.
  main->fail_with = "kaputt";
  write(R"({"was_hidden":true,"was_minimized":false,"was_micro":false})");
  restore_window_after_update(main, dir, false);
  EXPECT_TRUE(MAIN_WINDOW_HIDDEN.load());
  EXPECT_FALSE(fs::exists(auto_restart_state_path(dir)));
  // A directory in the file's place cannot be read; it is treated as no state.
  fs::create_directories(auto_restart_state_path(dir) / "x");
  // Both the flag and the failure are reset, so an empty ops list can only mean the unreadable
  // path was treated as no state.
  MAIN_WINDOW_HIDDEN = false;
  main->fail_with.reset();
  restore_window_after_update(main, dir, false);
  EXPECT_TRUE(main->ops.empty());
}
