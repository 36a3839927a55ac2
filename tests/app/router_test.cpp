/*
 * Tests the command router against a fake app. It checks that every command in command_list is
 * routed and answered exactly once, off the calling thread, and that the page's command map names
 * the same set. It also checks how argument errors are worded, which commands run on the shared
 * sync thread and which on the pool, and several bodies whose effects show without devices or the
 * lexicon. The fixture's call() dispatches a Call whose respond callback records the answer, the
 * thread it ran on and a count under a shared mutex, then waits for it. Standalone tests cover
 * float argument rounding, BlockingPool scheduling, SharedState locking and quit_app ending the
 * process.
 */
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <atomic>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop/flags.h"
#include "core/args.h"
#include "app/router.h"
#include "app/windows.h"
#include "fixtures/scoped_env.h"
#include "fixtures/temp_dir.h"
#include "platform/fake/fake_host.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// thread records where respond ran, which tells the sync command thread apart from a pool worker;
// calls counts respond invocations, so a second answer is visible.
struct Reply {
  Answer answer;
  std::thread::id thread;
  int calls = 0;
};

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() : state_(make_state()), router_(app_, state_, live_, pool_) {
    main_ = app_.add_window("main");
    // A second window named "caret-popup" lets tests show that window-scoped commands act on the
    // calling window.
    popup_ = app_.add_window("caret-popup");
  }

  // Every path lies under /nonexistent, so command bodies cannot reach a real lexicon, voice
  // folder or data folder. The guard pin is fixed so exam commands have a known value.
  static AppState make_state() {
    AppState s;
    s.seed_db_path = "/nonexistent/lumora_seed.db";
    s.piper_dir = "/nonexistent/speech";
    s.app_data_dir = "/nonexistent/data";
    s.exam.guard_pin = "8603";
    return s;
  }

  // Dispatches and waits for the one answer (async ones arrive from the pool).
  std::optional<Reply> call(const std::string& name, const std::string& args = "{}",
                            std::shared_ptr<Window> window = nullptr, bool bytes_payload = false) {
    // Held by shared_ptr and captured by value in respond, so they outlive this frame if the
    // answer arrives after the wait has timed out.
    auto mutex = std::make_shared<std::mutex>();
    auto cv = std::make_shared<std::condition_variable>();
    auto reply = std::make_shared<Reply>();
    Call c;
    c.name = name;
    c.args_json = args;
    c.window = window ? window : main_;
    c.bytes_payload = bytes_payload;
    c.respond = [=](Answer a) {
      std::lock_guard<std::mutex> l(*mutex);
      reply->answer = std::move(a);
      reply->thread = std::this_thread::get_id();
      ++reply->calls;
      cv->notify_all();
    };
    // false means no route took the name; nullopt is how tests tell an unknown name from a failed
    // command.
    if (!router_.dispatch_command(std::move(c))) return std::nullopt;
    std::unique_lock<std::mutex> l(*mutex);
    // The wait is bounded at 10 seconds. On timeout the returned Reply has calls == 0, which the
    // tests then reject.
    cv->wait_for(l, std::chrono::seconds(10), [&] { return reply->calls > 0; });
    // The mutex is released before sleeping, so a late second respond can take it and be counted.
    l.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a second answer would show up here
    std::lock_guard<std::mutex> l2(*mutex);
    return *reply;
  }

  // Returns "<not handled>" for an unrouted name; otherwise expects a failed answer and decodes
  // its JSON string.
  std::string error_of(const std::string& name, const std::string& args) {
    auto r = call(name, args);
    if (!r) return "<not handled>";
    EXPECT_FALSE(r->answer.ok) << r->answer.json;
    return nlohmann::json::parse(r->answer.json).get<std::string>();
  }

  fake::FakeApp app_;
  // Workers are detached and wait forever, so the pool lives as long as the process.
  BlockingPool& pool_ = *new BlockingPool();
  SharedState state_;
  // Detached work a command starts (a download, a playback) may outlive the test.
  SubsystemState& live_ = *new SubsystemState();
  Router router_;
  std::shared_ptr<fake::FakeWindow> main_;
  std::shared_ptr<fake::FakeWindow> popup_;
};

TEST_F(RouterTest, EveryListedCommandIsRoutedAndAnswersOnceFromItsRunner) {
  // A broken lock and no arguments stop every body before it reaches the lexicon, the
  // network or a device; what is left to see is the routing.
  try {
    // Throwing while the guard is held leaves the lock broken, as BrokenLockFailsStateCommandsOnly
    // confirms through state_.broken().
    auto g = state_.lock();
    throw std::runtime_error("holder failed");
  } catch (const std::runtime_error&) {
  }
  // A command known to run on the sync command thread; its answer thread is the reference for
  // telling pool answers apart.
  const auto sync = call("get_live_typing_state");
  ASSERT_TRUE(sync);
  std::set<std::string> names, from_pool;
  for (const auto& c : command_list()) {
    const std::string name(c.name);
    // insert().second is false for a repeated name, so a command listed twice fails here.
    EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
    if (name == "quit_app") continue;  // ends the process; see RouterDeath
    const auto r = call(name, "", nullptr, true);
    ASSERT_TRUE(r) << "not routed: " << name;
    EXPECT_EQ(r->calls, 1) << name;
    EXPECT_NE(r->thread, std::this_thread::get_id()) << name;
    // Any command answered from a thread other than the sync reference counts as running on the
    // pool.
    if (r->thread != sync->thread) from_pool.insert(name);
  }
  // Two of them flip process-wide flags that later tests read: put them back.
  call("toggle_pause_speech");
  MAIN_WINDOW_HIDDEN.store(false);
  EXPECT_TRUE(names.count("quit_app"));
  // Exactly these six commands answer from the pool; adding or moving an async command changes
  // this set.
  EXPECT_EQ(from_pool, (std::set<std::string>{"speak_selected_text", "stop_dictation", "check_for_updates_now",
                                              "insert_word_into_active_app", "save_speech_to_file",
                                              "download_neural_voice"}));
}

// Reads the page's TypeScript command map and requires its names to equal the router's, in both
// directions.
TEST(CommandTable, ThePageMapsExactlyTheRoutersCommands) {
  // The page's map names one command a line, "  name: { args: ...", inside its interface.
  std::ifstream in(LUMORA_PAGE_COMMAND_MAP);
  ASSERT_TRUE(in) << LUMORA_PAGE_COMMAND_MAP;
  std::set<std::string> page;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 is a prefix test: collection starts only at the interface's opening
    // line.
    if (line.rfind("export interface NativeCommands {", 0) == 0) {
      inside = true;
    } else if (inside && line == "}") {
      break;
    } else if (inside && line.size() > 2 && line[0] == ' ' && line[1] == ' ' && line[2] != ' ') {
      const auto colon = line.find(':');
      if (colon != std::string::npos) page.insert(line.substr(2, colon - 2));
    }
  }
  std::set<std::string> router;
  for (const auto& c : command_list()) router.insert(std::string(c.name));
  // Set equality catches names present on one side only.
  EXPECT_EQ(page, router);
}

TEST_F(RouterTest, NamesMatchExactly) {
  // Matching is exact: case, surrounding spaces, prefixes, extra letters and the empty name are
  // all unrouted.
  for (const char* name : {"PREDICT_WORDS", "predict_words ", " predict_words", "predict_word", "", "predict_wordss"}) {
    EXPECT_FALSE(call(name).has_value()) << name;
  }
  EXPECT_EQ(command_not_found_text("foo"), "Command foo not found");
  EXPECT_TRUE(call("get_live_typing_state").has_value());
}

// Each error names the key and the command, then says what was found and what was expected. When
// two keys are wrong, the key read first decides. That is why lookup_bilingual with a bad
// targetLang reports the missing query.
TEST_F(RouterTest, ArgumentErrorsUseTheHostTexts) {
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"predict_words", "{}",
       "invalid args `query` for command `predict_words`: command predict_words missing required key query"},
      {"predict_words", R"({"query":null})",
       "invalid args `query` for command `predict_words`: invalid type: null, expected a string"},
      {"predict_words", R"({"query":5})",
       "invalid args `query` for command `predict_words`: invalid type: integer `5`, expected a string"},
      {"predict_words", R"({"query":"x","language":true})",
       "invalid args `language` for command `predict_words`: invalid type: boolean `true`, expected a string"},
      {"toggle_live_typing", R"({"enabled":"true"})",
       "invalid args `enabled` for command `toggle_live_typing`: invalid type: string \"true\", expected a boolean"},
      {"update_caret_popup", R"({"visible":true,"count":3.5})",
       "invalid args `count` for command `update_caret_popup`: invalid type: floating point `3.5`, expected u64"},
      {"update_caret_popup", R"({"visible":true,"count":-1})",
       "invalid args `count` for command `update_caret_popup`: invalid value: integer `-1`, expected u64"},
      {"update_caret_popup", R"({"visible":true,"count":1,"words":"a"})",
       "invalid args `words` for command `update_caret_popup`: invalid type: string \"a\", expected a sequence"},
      {"update_caret_popup", R"({"visible":true,"count":1,"words":["a",2]})",
       "invalid args `words` for command `update_caret_popup`: invalid type: integer `2`, expected a string"},
      {"speak_text", R"({"text":"hei","rate":"fort"})",
       "invalid args `rate` for command `speak_text`: invalid type: string \"fort\", expected f32"},
      {"set_caret_popup_pinned", R"({"pinned":true,"x":[]})",
       "invalid args `x` for command `set_caret_popup_pinned`: invalid type: sequence, expected f64"},
      {"set_pill_mode", R"({"compact":true,"visibleButtons":{}})",
       "invalid args `visibleButtons` for command `set_pill_mode`: invalid type: map, expected u64"},
      // Two wrong at once: the first in reading order is reported.
      {"toggle_exam_mode", R"({"pin":1,"enable":"x"})",
       "invalid args `enable` for command `toggle_exam_mode`: invalid type: string \"x\", expected a boolean"},
      {"lookup_bilingual", R"({"targetLang":1})",
       "invalid args `query` for command `lookup_bilingual`: command lookup_bilingual missing required key query"},
      // Arguments that are no object, or no JSON at all: every key is absent.
      {"lookup_word", "[1,2]",
       "invalid args `word` for command `lookup_word`: command lookup_word missing required key word"},
      {"lookup_word", "{not json",
       "invalid args `word` for command `lookup_word`: command lookup_word missing required key word"},
      // Keys are case-sensitive.
      {"lookup_word", R"({"Word":"hus"})",
       "invalid args `word` for command `lookup_word`: command lookup_word missing required key word"},
      // Async commands read their arguments the same way, on the pool.
      {"insert_word_into_active_app", R"({"word":7})",
       "invalid args `word` for command `insert_word_into_active_app`: invalid type: integer `7`, expected a string"},
  };
  // The key and arguments are added to the message, so a failing case shows which one.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.name, c.args), c.error) << c.name << " " << c.args;
}

TEST_F(RouterTest, BytesPayloadNamesTheKey) {
  // A bytes payload with no JSON still fails on the first required key, with its own wording.
  auto got = call("scrub_pii_preview", "", nullptr, true);
  ASSERT_TRUE(got);
  EXPECT_EQ(nlohmann::json::parse(got->answer.json).get<std::string>(),
            "invalid args `text` for command `scrub_pii_preview`: command scrub_pii_preview expected a value for "
            "key text but the IPC call used a bytes payload");
}

TEST_F(RouterTest, OptionalArgumentsAcceptNullAndIntegersForFloats) {
  // The test passes null for the optional x and the integer 3 for the float y; neither may produce
  // an argument error.
  auto r = call("set_caret_popup_pinned", R"({"pinned":false,"x":null,"y":3})");
  ASSERT_TRUE(r);
  // The body is reached (its own answer, whatever it is, is no argument error).
  EXPECT_EQ(r->answer.json.find("invalid args"), std::string::npos) << r->answer.json;
}

TEST_F(RouterTest, NoBodyRunsOnTheCallingThreadAndSyncOnesShareOneThread) {
  auto sync = call("get_caret_popup_pinned");
  ASSERT_TRUE(sync);
  EXPECT_NE(sync->thread, std::this_thread::get_id());
  EXPECT_EQ(sync->answer.json, "false");  // follows the caret at start
  EXPECT_EQ(sync->calls, 1);
  auto sync_again = call("get_live_typing_state");
  ASSERT_TRUE(sync_again);
  // Sync commands share one thread, which is neither the caller's nor a pool worker's.
  EXPECT_EQ(sync_again->thread, sync->thread);

  auto async = call("insert_word_into_active_app", R"({"word":"hei"})");
  ASSERT_TRUE(async);
  EXPECT_NE(async->thread, std::this_thread::get_id());
  // Async commands answer from a pool thread that differs from the sync one.
  EXPECT_NE(async->thread, sync->thread);
  EXPECT_TRUE(async->answer.ok);
  // No display ports here: nothing could be inserted.
  EXPECT_EQ(async->answer.json, "false");
  EXPECT_EQ(async->calls, 1);
}

TEST_F(RouterTest, StatusCommandsReportTheStartState) {
  EXPECT_EQ(call("refresh_accessibility_permission")->answer.json, "true");
  EXPECT_EQ(call("get_speech_playback_state")->answer.json, R"({"active":false,"paused":false})");
  // CARET_POPUP_FOLLOWS_CARET is global, and "pinned" is reported as its inverse. It is restored
  // to true so later tests see the start value.
  desktop::CARET_POPUP_FOLLOWS_CARET.store(false);
  EXPECT_EQ(call("get_caret_popup_pinned")->answer.json, "true");
  desktop::CARET_POPUP_FOLLOWS_CARET.store(true);

  auto exam = nlohmann::json::parse(call("get_exam_status")->answer.json);
  EXPECT_EQ(exam["active"], true);  // exam mode is on at every start
  EXPECT_EQ(exam["manualLock"], true);
  // Exam mode alone refuses no network feature, so the status does not claim it.
  EXPECT_EQ(exam["networkTerminated"], false);
}

TEST_F(RouterTest, HideWindowFromThePopupLeavesTheMainFlagAlone) {
  MAIN_WINDOW_HIDDEN.store(false);
  // Hiding from the popup hides only the popup; only a hide from the main window sets
  // MAIN_WINDOW_HIDDEN.
  EXPECT_EQ(call("hide_window", "{}", popup_)->answer.json, "null");
  EXPECT_FALSE(MAIN_WINDOW_HIDDEN.load());
  EXPECT_FALSE(popup_->visible);
  EXPECT_EQ(call("hide_window", "{}", main_)->answer.json, "null");
  EXPECT_TRUE(MAIN_WINDOW_HIDDEN.load());
  // fail_with makes the fake window's operations fail with that text, which start_window_drag
  // passes back as its error.
  main_->fail_with = "vindu borte";
  EXPECT_EQ(error_of("start_window_drag", "{}"), "vindu borte");
  // The flag is cleared because it outlives this fixture.
  MAIN_WINDOW_HIDDEN.store(false);
}

TEST_F(RouterTest, OpenExternalUrlChecksTheSchemeAndPassesOneArgument) {
  // A stand-in for the desktop's URL handler: each run writes its arguments, one a line, to
  // a file of its own, so runs that overlap cannot mix their records.
  lumora::testing::TempDir tmp("lumora-xdg");
  const fs::path& dir = tmp.path();
  const fs::path logs = dir / "runs";
  fs::create_directory(logs);
  {
    std::ofstream s(dir / "xdg-open");
    // $$ is the shell's process id, so each run gets its own file. Writing to .tmp and then
    // renaming to .args means a .args file only appears complete, and the polling below never
    // reads a half-written list.
    const std::string run = "'" + logs.string() + "'/run$$";
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << run << ".tmp\nmv " << run << ".tmp "
      << run << ".args\n";
  }
  // owner_all includes execute permission, which the shell script needs to run.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  lumora::testing::ScopedEnv env;
  // Putting dir first on PATH makes the router's xdg-open lookup find this script.
  env.set("PATH", dir.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

  struct Case {
    const char* url;
    const char* answer;
  } cases[] = {
      {"  https://lumora.no/hjelp?a=1&b=2  ", "true"},
      {"http://", "true"},
      {"HTTPS://lumora.no", "\"Ugyldig protokoll\""},
      {"mailto:hei@lumora.no", "\"Ugyldig protokoll\""},
      {"file:///etc/passwd", "\"Ugyldig protokoll\""},
      {"", "\"Ugyldig protokoll\""},
  };
  for (const auto& c : cases) {
    nlohmann::json args = {{"url", c.url}};
    EXPECT_EQ(call("open_external_url", args.dump())->answer.json, c.answer) << c.url;
  }
  // Each run's whole argument list, once both accepted addresses have been handed over.
  auto runs = [&] {
    std::multiset<std::vector<std::string>> got;
    for (const auto& e : fs::directory_iterator(logs)) {
      if (e.path().extension() != ".args") continue;
      std::ifstream in(e.path());
      std::vector<std::string> argv;
      for (std::string line; std::getline(in, line);) argv.push_back(line);
      got.insert(argv);
    }
    return got;
  };
  // The handler runs detached, so the test polls for up to 10 seconds until two .args files exist.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (runs().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Each accepted address reaches the handler as exactly one trimmed argument; refused ones start
  // no run.
  EXPECT_EQ(runs(), (std::multiset<std::vector<std::string>>{{"https://lumora.no/hjelp?a=1&b=2"}, {"http://"}}));

  // While the exam browser is detected nothing is opened, whatever the address.
  {
    // Set under the lock. While it is true, even a valid https address is refused with false.
    auto g = state_.lock();
    (*g)->exam.seb_detected = true;
  }
  EXPECT_EQ(call("open_external_url", R"({"url":"https://lumora.no"})")->answer.json, "false");
  {
    auto g = state_.lock();
    (*g)->exam.seb_detected = false;
  }
}

TEST_F(RouterTest, ErrorTextsArriveIntact) {
  main_->fail_with = "feil med \"sitat\"\nog linjeskift";
  auto r = call("start_window_drag");
  ASSERT_TRUE(r);
  // The quote and the newline are escaped in the JSON answer and decode back to the original text.
  EXPECT_EQ(r->answer.json, R"("feil med \"sitat\"\nog linjeskift")");
  EXPECT_EQ(nlohmann::json::parse(r->answer.json).get<std::string>(), "feil med \"sitat\"\nog linjeskift");
}

TEST_F(RouterTest, BrokenLockFailsStateCommandsOnly) {
  try {
    auto g = state_.lock();
    ASSERT_TRUE(g);
    throw std::runtime_error("holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(state_.broken());
  // State-reading commands answer the fixed lock-failure text once the lock is broken; this
  // includes lookup_word and the async check_for_updates_now.
  for (const char* name : {"get_exam_status", "get_update_status", "get_voice_packs", "apply_staged_update_now"}) {
    EXPECT_EQ(error_of(name, "{}"), "Kunne ikke låse tilstand") << name;
  }
  EXPECT_EQ(error_of("lookup_word", R"({"word":"hus"})"), "Kunne ikke låse tilstand");
  EXPECT_EQ(error_of("check_for_updates_now", "{}"), "Kunne ikke låse tilstand");
  // Argument errors still come first.
  EXPECT_NE(error_of("lookup_word", "{}").find("missing required key word"), std::string::npos);
  // Commands that do not lock keep working.
  EXPECT_TRUE(call("get_live_typing_state")->answer.ok);
  EXPECT_TRUE(call("get_speech_playback_state")->answer.ok);
  EXPECT_EQ(call("refresh_accessibility_permission")->answer.json, "true");
}

// opt_f32 narrows doubles as float conversion does. 3.40282356e38 lies above the float maximum but
// below the midpoint to the next step, so it rounds down to the maximum. 1e39 and -1e300 go to the
// infinities instead of failing.
TEST(ArgsF32, NumbersBeyondTheFloatRangeRoundLikeFloats) {
  struct Case {
    double in;
    float out;
  } cases[] = {
      {1.0, 1.0f},
      {0.1, 0.1f},
      {3.4028235e38, std::numeric_limits<float>::max()},
      {3.40282356e38, std::numeric_limits<float>::max()},
      {1e39, std::numeric_limits<float>::infinity()},
      {-1e300, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    nlohmann::json payload = {{"rate", c.in}};
    auto r = Args("speak_text", payload).opt_f32("rate");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.value(), c.out) << c.in;
  }
}

// Once the only warm worker is held by a slow job, a quick job must still finish within about one
// second (500 polls of 2 ms). That requires the pool to run it on another worker rather than queue
// it. The check is repeated for 20 rounds. The pool is never deleted because its detached workers
// keep using it.
TEST(BlockingPoolJobs, AQuickJobNeverWaitsBehindASlowOne) {
  auto& pool = *new BlockingPool();
  // Warm one idle worker, then hand it a slow job and a quick one back to back.
  std::atomic<bool> warmed{false};
  pool.submit([&] { warmed = true; });
  while (!warmed) std::this_thread::yield();
  // Gives the warmed worker time to go back to idle before the rounds start.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int round = 0; round < 20; ++round) {
    std::atomic<bool> release{false}, quick_done{false};
    pool.submit([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    pool.submit([&] { quick_done = true; });
    for (int i = 0; i < 500 && !quick_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(quick_done.load()) << "round " << round;
    release = true;
    // Lets the released slow job finish before the next round reuses the pool.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A guard released by leaving scope normally keeps the lock usable, and the write made through it
// persists.
TEST(SharedStateLock, NormalReleaseKeepsItUsable) {
  SharedState s(AppState{});
  { auto g = s.lock(); ASSERT_TRUE(g); (*g)->piper_dir = "x"; }
  auto g = s.lock();
  ASSERT_TRUE(g);
  EXPECT_EQ((*g)->piper_dir, "x");
}

TEST(RouterDeath, QuitAppEndsTheProcessWithZeroWithoutAnswering) {
  // The block runs in a child process. respond would exit with 3 and falling through would exit
  // with 4, so exit code 0 shows quit_app ended the process itself, without answering, before
  // dispatch returned. Its arguments are ignored.
  EXPECT_EXIT(
      {
        fake::FakeApp app;
        BlockingPool& pool = *new BlockingPool();
        SharedState state(AppState{});
        SubsystemState live;
        Router router(app, state, live, pool);
        Call c;
        c.name = "quit_app";
        c.args_json = R"({"any":"thing"})";
        c.respond = [](Answer) { std::_Exit(3); };
        router.dispatch_command(std::move(c));
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumora
