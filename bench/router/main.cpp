// Throughput of the command path: dispatch with argument reading, and writing a dictionary
// entry with ten inflections as the page receives it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <string>

#include "core/records.h"
#include "app/router.h"
#include "platform/fake/fake_host.h"

namespace {

// A fixed entry with ten inflections, all tagged "pres", so each write serialises the same data.
lumora::LexiconEntry sample_entry() {
  lumora::LexiconEntry e;
  e.id = 1234;
  e.word = "skrive";
  e.norm_word = "skrive";
  e.phonetic_key = "SKRIVE";
  e.language = "nob";
  e.word_class = "verb";
  e.frequency_rank = 812;
  e.definition = "1. sette bokstaver eller tegn på papir eller skjerm\n2. lage en tekst";
  e.examples = {"Hun skriver et brev.", "Skriv navnet ditt her."};
  e.synonyms = {"notere", "forfatte"};
  e.antonyms = {"lese"};
  e.cross_refs = {{"skrive", "nno", std::nullopt}};
  e.dyslexia_note = "Uttale: [skri:ve] • husk sk";
  const char* forms[] = {"skrive", "skriver", "skrev", "har skrevet", "skriv", "skrevet", "skrivende",
                         "skrives", "skreiv", "skrevne"};
  for (const char* f : forms) e.inflections.push_back({f, "pres"});
  return e;
}

// Runs fn n times back to back and divides n by the elapsed seconds.
template <class Fn>
double calls_per_second(Fn fn, int n) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) fn();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return n / took.count();
}

}  // namespace

int main() {
  using namespace lumora;
  fake::FakeApp app;
  auto& pool = *new BlockingPool();
  AppState initial;
  initial.seed_db_path = "/nonexistent/lumora_seed.db";
  SharedState state(std::move(initial));
  auto& live = *new SubsystemState();
  Router router(app, state, live, pool);
  const auto entry = sample_entry();
  // Answer and JSON sizes add up in `sink`, so the work is used; main returns 1 if it stays 0.
  std::size_t sink = 0;

  // One round trip: the body runs on the router's command thread; the caller waits for the
  // answer, as the page waits for its promise.
  std::mutex m;
  std::condition_variable cv;
  auto round_trip = [&](const char* name, const char* args) {
    // `answered` is per call; the wait predicate also covers an answer that arrives before the
    // wait starts and spurious wakeups.
    bool answered = false;
    Call c;
    c.name = name;
    c.args_json = args;
    // Runs on the router's command thread and sets the flag under the mutex so the waiting caller
    // sees it.
    c.respond = [&](Answer a) {
      std::lock_guard<std::mutex> l(m);
      sink += a.json.size();
      answered = true;
      cv.notify_one();
    };
    router.dispatch_command(std::move(c));
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return answered; });
  };
  auto dispatch = [&] { round_trip("get_live_typing_state", "{}"); };
  auto dispatch_with_args = [&] { round_trip("set_caret_popup_pinned", R"({"pinned":false,"x":12.5,"y":40})"); };
  auto write_entry = [&] { sink += to_json(entry).size(); };
  // One dispatched call with arguments followed by one entry write, as a page call that answers
  // with an entry.
  auto both = [&] {
    dispatch_with_args();
    write_entry();
  };

  // Each of the four measurements runs 200000 calls, one after another.
  const int n = 200000;
  const double d1 = calls_per_second(dispatch, n);
  const double d2 = calls_per_second(dispatch_with_args, n);
  const double w = calls_per_second(write_entry, n);
  const double b = calls_per_second(both, n);
  std::printf("dispatch_no_args_per_s=%.0f\n", d1);
  std::printf("dispatch_with_args_per_s=%.0f\n", d2);
  // The byte count comes from one extra serialisation outside the timing.
  std::printf("write_lexicon_entry_per_s=%.0f (%zu bytes)\n", w, to_json(entry).size());
  std::printf("calls_per_s=%.0f\n", b);
  return sink == 0;
}
