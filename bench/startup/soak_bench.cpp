// Memory of the desktop program over a long session, as a pupil uses it: the program starts as
// a new user's would, live typing is switched on from the tray, and for LUMORA_SOAK_MINUTES
// (default 30) this program types words letter by letter into a terminal (the other program),
// waits for the caret popup, takes every third suggestion with Down and Tab, and
// every tenth word looks a word up in the main window's dictionary. The proportional set size
// of the program and its page engine processes is printed every minute.
// Last line: soak_minutes=<n> pss_start_mb=<n> pss_end_mb=<n> pss_max_mb=<n> words=<n> lookups=<n>
//   LUMORA_PROGRAM: the program to run (default the one built beside this benchmark).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/desktop_session.h"

namespace {

using lumora::bench::Clock;
using std::chrono::milliseconds;

// What a pupil writes: everyday words, many misspelt, each with suggestions in the lexicon.
const char* const kWords[] = {"skjole", "kjole", "skule", "venen", "hjemet", "jente", "gutt", "mamma", "pappa", "sjokolade",
                              "bursdag", "fotbal", "skriive", "lese", "regne", "hvordan", "kansje", "egentli", "veldi", "morro",
                              "sykel", "kjøre", "skjære", "hjelpe", "bestemor", "lærar", "klassen", "spise", "drikke", "sove",
                              "vinter", "sommer", "hoppe", "tegne", "matpakke", "friminutt", "kamerat", "lekse", "bibliotek",
                              "dyr"};
// Words a pupil looks up in the dictionary.
const char* const kLookups[] = {"skole", "kjole", "venn", "hjelpe", "bursdag", "egentlig", "sjokolade", "vinter",
                                "bibliotek", "lekse", "kamerat", "fotball"};

int fail(const std::string& why) {
  std::cerr << "lumora-bench-soak: " << why << "\n";
  return 1;
}

long mb(long kb) { return (kb + 512) / 1024; }

}  // namespace

int main() {
  const char* minutes_text = std::getenv("LUMORA_SOAK_MINUTES");
  const int minutes = std::max(1, minutes_text ? std::atoi(minutes_text) : 30);
  const char* program_env = std::getenv("LUMORA_PROGRAM");
  const std::string program = program_env && *program_env ? program_env : LUMORA_PROGRAM;

  lumora::bench::DesktopSession session("lumora-bench-soak", /*terminal=*/true);
  if (auto error = session.start(program); !error.empty()) return fail(error);
  xcb_connection_t* c = session.connection();
  lumora::bench::Typist typist(c);
  const std::uint8_t space = typist.code(XKB_KEY_space);
  const std::uint8_t down = typist.code(XKB_KEY_Down);
  const std::uint8_t tab = typist.code(XKB_KEY_Tab);
  if (!space || !down || !tab) return fail("a key is missing from the layout");
  for (const char* w : kWords)
    for (std::uint8_t k : typist.codes(w))
      if (!k) return fail(std::string("a letter of \"") + w + "\" is missing from the layout");

  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long start_kb = lumora::bench::pss_kb_tree(session.program());
  long max_kb = start_kb;
  long last_kb = start_kb;
  std::cout << "start: " << mb(start_kb) << " MB\n" << std::flush;

  const auto begin = Clock::now();
  const auto end = begin + std::chrono::minutes(minutes);
  auto next_sample = begin + std::chrono::minutes(1);
  int words = 0, lookups = 0, shown = 0, minute = 0;
  while (Clock::now() < end) {
    const char* word = kWords[words % std::size(kWords)];
    for (std::uint8_t k : typist.codes(word)) {
      typist.tap(k);
      xcb_flush(c);
      std::this_thread::sleep_for(milliseconds(140));
    }
    ++words;
    if (session.wait_map(true, 1500)) {
      ++shown;
      std::this_thread::sleep_for(milliseconds(400));  // reading the list
      if (words % 3 == 0) {
        typist.tap(down);
        xcb_flush(c);
        std::this_thread::sleep_for(milliseconds(150));
        typist.tap(tab);
        xcb_flush(c);
        std::this_thread::sleep_for(milliseconds(300));
      }
    }
    typist.tap(space);
    xcb_flush(c);
    session.wait_map(false, 1000);
    session.drain_events();
    std::this_thread::sleep_for(milliseconds(300));

    if (words % 10 == 0) {
      if (session.look_up(kLookups[lookups % std::size(kLookups)])) ++lookups;
      session.focus_typing_window();
    }
    if (Clock::now() >= next_sample) {
      ++minute;
      last_kb = lumora::bench::pss_kb_tree(session.program());
      max_kb = std::max(max_kb, last_kb);
      std::cout << "minutt " << minute << ": " << mb(last_kb) << " MB (" << words << " ord, " << shown << " med forslag, "
                << lookups << " oppslag)\n"
                << std::flush;
      next_sample += std::chrono::minutes(1);
    }
  }
  last_kb = lumora::bench::pss_kb_tree(session.program());
  max_kb = std::max(max_kb, last_kb);
  if (shown == 0) return fail("the popup never showed");
  if (lookups == 0) return fail("no look-up went through");
  std::cout << "soak_minutes=" << minutes << " pss_start_mb=" << mb(start_kb) << " pss_end_mb=" << mb(last_kb)
            << " pss_max_mb=" << mb(max_kb) << " words=" << words << " lookups=" << lookups << std::endl;
  return 0;
}
