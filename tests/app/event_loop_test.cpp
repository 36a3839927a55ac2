// The windows keep working while a slow command runs: the router answers from its own
// threads, so the event loop goes on dispatching, and synchronous commands still answer in
// the order they came.

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/router.h"
#include "platform/fake/fake_host.h"

namespace lumora {
namespace {

using Clock = std::chrono::steady_clock;

// Runs work on the GLib main loop of the test thread, as the desktop host does.
class LoopApp : public fake::FakeApp {
 public:
  void run_on_main(std::function<void()> fn) override {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(fn)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }
};

struct LoopRun {
  GMainLoop* loop = nullptr;
  std::vector<Clock::time_point> ticks;
  std::vector<std::string> answered;  // names, in the order the answers reached the loop
  std::vector<Answer> answers;
  Clock::time_point first_answer;
};

TEST(EventLoop, KeepsTickingWhileASlowSearchRunsAndAnswersComeInOrder) {
  const std::filesystem::path lexicon = LUMORA_SEED_DB;
  ASSERT_TRUE(std::filesystem::exists(lexicon)) << lexicon;

  LoopApp app;
  auto main = app.add_window("main");
  AppState initial;
  initial.seed_db_path = lexicon;
  SharedState state(std::move(initial));
  BlockingPool& pool = *new BlockingPool();  // its detached workers outlive the test
  SubsystemState& live = *new SubsystemState();
  Router router(app, state, live, pool);

  LoopRun run;
  run.loop = g_main_loop_new(nullptr, FALSE);

  auto send = [&](const std::string& name, const std::string& args) {
    Call c;
    c.name = name;
    c.args_json = args;
    c.window = main;
    c.respond = [&app, &run, name](Answer a) {
      app.run_on_main([&run, name, a = std::move(a)] {
        if (run.answered.empty()) run.first_answer = Clock::now();
        run.answered.push_back(name);
        run.answers.push_back(a);
        if (run.answered.size() == 2) g_main_loop_quit(run.loop);
      });
    };
    ASSERT_TRUE(router.dispatch_command(std::move(c)));
  };

  // Two letters no definition holds: too short for the trigram index, so the search reads
  // every definition of the real lexicon.
  const guint ticker = g_timeout_add(
      10,
      [](gpointer data) -> gboolean {
        static_cast<LoopRun*>(data)->ticks.push_back(Clock::now());
        return G_SOURCE_CONTINUE;
      },
      &run);
  const guint limit = g_timeout_add_seconds(
      60,
      [](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
      },
      run.loop);
  const Clock::time_point started = Clock::now();
  send("search_fulltext", R"({"query":"qz"})");
  send("lookup_word", R"({"word":"hus"})");
  g_main_loop_run(run.loop);
  g_source_remove(ticker);
  g_source_remove(limit);
  g_main_loop_unref(run.loop);

  ASSERT_EQ(run.answered, (std::vector<std::string>{"search_fulltext", "lookup_word"}));
  EXPECT_TRUE(run.answers[0].ok) << run.answers[0].json;
  EXPECT_EQ(run.answers[0].json, "[]");
  EXPECT_TRUE(run.answers[1].ok) << run.answers[1].json;

  // The loop went on ticking while the search ran: had the command run on the loop's thread,
  // no tick could come before its answer. (No bound on the gaps: a loaded or sanitizer-built
  // run stretches them without anything being wrong.)
  const auto ticks_before_answer =
      std::count_if(run.ticks.begin(), run.ticks.end(), [&](Clock::time_point t) { return t < run.first_answer; });
  EXPECT_GE(ticks_before_answer, 1) << "search took "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(run.first_answer - started).count()
                                    << " ms";
}

}  // namespace
}  // namespace lumora
