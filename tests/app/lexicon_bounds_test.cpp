// The lexicon commands through the router on the real lexicon, with what a pupil can paste:
// every query, up to a megabyte, is answered before a deadline (a bound on the wait, not a
// speed target), and input the lexicon cannot take is said to be the query's fault.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/router.h"
#include "core/unicode.h"
#include "db/query_input.h"
#include "platform/fake/fake_host.h"

namespace lumora {
namespace {

using Clock = std::chrono::steady_clock;

class LexiconBounds : public ::testing::Test {
 protected:
  LexiconBounds() : state_(make_state()), router_(app_, state_, live_, pool_) { main_ = app_.add_window("main"); }

  static AppState make_state() {
    AppState s;
    s.seed_db_path = LUMORA_SEED_DB;
    s.app_data_dir = std::filesystem::temp_directory_path() / "lumora-lexicon-bounds-none";
    return s;
  }

  struct Pending {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<Answer> answer;
    Clock::time_point at;
  };

  std::shared_ptr<Pending> send(const std::string& name, const nlohmann::json& args) {
    auto p = std::make_shared<Pending>();
    Call c;
    c.name = name;
    c.args_json = args.dump();
    c.window = main_;
    c.respond = [p](Answer a) {
      std::lock_guard<std::mutex> l(p->mutex);
      p->answer = std::move(a);
      p->at = Clock::now();
      p->cv.notify_all();
    };
    EXPECT_TRUE(router_.dispatch_command(std::move(c)));
    return p;
  }

  // The answer, or none when it did not come before the deadline.
  static std::optional<Answer> wait(Pending& p, std::chrono::seconds deadline = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> l(p.mutex);
    p.cv.wait_for(l, deadline, [&] { return p.answer.has_value(); });
    return p.answer;
  }

  static std::string error_text(const Answer& a) {
    EXPECT_FALSE(a.ok) << a.json;
    return a.ok ? std::string() : nlohmann::json::parse(a.json).get<std::string>();
  }

  fake::FakeApp app_;
  BlockingPool& pool_ = *new BlockingPool();  // its detached workers outlive the test
  SharedState state_;
  SubsystemState& live_ = *new SubsystemState();  // as the pool
  Router router_;
  std::shared_ptr<fake::FakeWindow> main_;
};

// Prose as it is pasted: words, spaces and punctuation, `n` characters long.
std::string pasted_text(std::size_t n) {
  static const std::u32string prose = U"Skolen ligger ved fjorden, og elevene går dit hver morgen. ";
  std::u32string chars;
  chars.reserve(n + prose.size());
  while (chars.size() < n) chars += prose;
  chars.resize(n);
  return unicode::encode(chars);
}

nlohmann::json args_for(const std::string& command, const std::string& query) {
  if (command == "lookup_word") return {{"word", query}};
  if (command == "lookup_bilingual") return {{"query", query}, {"targetLang", "all"}};
  return {{"query", query}};
}

TEST_F(LexiconBounds, QueriesOfAnyLengthAreAnsweredBeforeADeadline) {
  ASSERT_TRUE(std::filesystem::exists(LUMORA_SEED_DB)) << LUMORA_SEED_DB;
  const std::size_t lengths[] = {2, 40, db::kMaxQueryChars, db::kMaxQueryChars + 1, 20'000, 100'000, 1'000'000};
  for (const char* command : {"predict_words", "lookup_word", "lookup_bilingual", "search_fulltext"}) {
    for (const std::size_t n : lengths) {
      SCOPED_TRACE(std::string(command) + " " + std::to_string(n));
      auto pending = send(command, args_for(command, pasted_text(n)));
      const auto answer = wait(*pending);
      ASSERT_TRUE(answer) << "no answer within the deadline";
      if (n <= db::kMaxQueryChars) {
        EXPECT_TRUE(answer->ok) << answer->json;
      } else {
        EXPECT_EQ(error_text(*answer), db::kQueryTooLongText);
      }
    }
  }
}

TEST_F(LexiconBounds, InputTheLexiconCannotTakeIsSaidToBeTheQuerys) {
  std::string long_norwegian;
  for (std::size_t i = 0; i <= db::kMaxQueryChars; ++i) long_norwegian += "ø";  // two bytes each
  const struct {
    const char* name;
    std::string query;
    const char* error;
  } cases[] = {
      {"a NUL", std::string("sk\0ole", 6), db::kQueryBadCharText},
      {"a NUL at the start", std::string("\0hus", 4), db::kQueryBadCharText},
      {"past SQLite's pattern limit", std::string(50'001, 'a'), db::kQueryTooLongText},
      {"one letter too many", long_norwegian, db::kQueryTooLongText},
  };
  for (const auto& c : cases) {
    for (const char* command : {"predict_words", "lookup_word", "lookup_bilingual", "search_fulltext"}) {
      SCOPED_TRACE(std::string(c.name) + " / " + command);
      const auto answer = wait(*send(command, args_for(command, c.query)));
      ASSERT_TRUE(answer);
      EXPECT_EQ(error_text(*answer), c.error);
    }
  }
  // Blanks around a query do not count against it.
  const auto padded = wait(*send("predict_words", {{"query", std::string(5000, ' ') + "hus" + std::string(5000, ' ')}}));
  ASSERT_TRUE(padded);
  EXPECT_TRUE(padded->ok) << padded->json;
}

// Patterns that no index serves would walk the whole lexicon; each command stops at its work
// budget with what it found by then.
TEST_F(LexiconBounds, PatternsNoIndexServesAreAnsweredToo) {
  const struct {
    const char* command;
    const char* query;
  } cases[] = {
      {"predict_words", "_xz"},          {"predict_words", "_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%_%"},
      {"predict_words", "s"},            {"search_fulltext", "qz"},
      {"search_fulltext", "_q_z"},       {"lookup_bilingual", "_xz"},
      {"lookup_word", "_xz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.query);
    const auto answer = wait(*send(c.command, args_for(c.command, c.query)));
    ASSERT_TRUE(answer) << "no answer within the deadline";
    EXPECT_TRUE(answer->ok) << answer->json;
  }
  // The heaviest ordinary prediction is whole: twelve suggestions for one common letter.
  const auto s = wait(*send("predict_words", {{"query", "s"}}));
  ASSERT_TRUE(s);
  EXPECT_EQ(nlohmann::json::parse(s->json).size(), 12u);
}

// The search holds the command thread, but not the shared state: an asynchronous command that
// needs the state is answered while the search still runs.
TEST_F(LexiconBounds, ASearchDoesNotHoldTheSharedState) {
  ::setenv("LUMORA_UPDATE_FEED_URL", "", 1);  // the update check answers from the disk at once
  // Two letters that no article holds: too short for the trigram index, so the search walks
  // the articles until its work budget is spent.
  auto search = send("search_fulltext", {{"query", "qz"}});
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the search is under way
  auto check = send("check_for_updates_now", nlohmann::json::object());
  const auto checked = wait(*check);
  const auto searched = wait(*search);
  ASSERT_TRUE(checked && searched);
  EXPECT_TRUE(checked->ok) << checked->json;
  EXPECT_EQ(searched->json, "[]");
  EXPECT_LT(check->at, search->at) << "the update check waited for the search";
}

}  // namespace
}  // namespace lumora
