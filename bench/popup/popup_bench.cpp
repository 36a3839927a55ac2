// From the key event of a word's last letter to the caret popup window mapped for that word,
// through the real program against the real lexicon, on a private Xvfb with a window manager
// and a tray (live typing is switched on from the tray, as a user does). This program is the
// other program: it owns the focused window the words are typed into, with XTEST keys. Each
// word's letters go out in one burst (well inside one 65 ms poll), so the popup never shows
// for a part of the word; between words a space ends the word and the popup hides.
// Last line: popup_median_ms=<n> popup_p95_ms=<n>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/desktop_session.h"

namespace {

using lumora::bench::Clock;

// Misspellings a pupil might type, each with suggestions in the lexicon.
const char* const kWords[] = {"skjole", "kjole", "skule", "venen", "hjemet", "jente", "gutt", "mamma", "pappa", "sjokolade",
                              "bursdag", "fotbal", "skriive", "lese", "regne", "hvordan", "kansje", "egentli", "veldi", "morro",
                              "sykel", "kjøre", "skjære", "hjelpe", "bestemor", "lærar", "klassen", "spise", "drikke", "sove"};

std::string millis(double ms) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

int fail(const std::string& why) {
  std::cerr << "lumora-bench-popup: " << why << "\n";
  return 1;
}

}  // namespace

int main() {
  lumora::bench::DesktopSession session("lumora-bench-popup");
  if (auto error = session.start(LUMORA_PROGRAM); !error.empty()) return fail(error);
  xcb_connection_t* c = session.connection();

  lumora::bench::Typist typist(c);
  const std::uint8_t space = typist.code(XKB_KEY_space);
  std::vector<double> ms;
  int missed = 0;
  for (int round = 0; round < 31; ++round) {
    const char* word = kWords[round % 30];
    // End the previous word; the popup hides with the next poll.
    typist.tap(space);
    lumora::bench::sync(c);
    session.wait_map(false, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    session.drain_events();

    const std::vector<std::uint8_t> codes = typist.codes(word);
    if (std::find(codes.begin(), codes.end(), 0) != codes.end()) return fail("a letter is missing from the layout");
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) typist.tap(codes[i]);
    const auto t0 = Clock::now();
    typist.tap(codes.back());
    xcb_flush(c);
    Clock::time_point t1;
    if (!session.wait_map(true, 3000, &t1)) {
      ++missed;
      continue;
    }
    // The first round warms the lexicon's page cache.
    if (round == 0) continue;
    const double d = std::chrono::duration<double, std::milli>(t1 - t0).count();
    ms.push_back(d);
    std::cout << word << " " << millis(d) << " ms\n";
  }
  if (ms.empty()) return fail("the popup never showed");
  if (missed) std::cout << "words without a popup: " << missed << "\n";
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p95 = ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)];
  std::cout << "popup_median_ms=" << millis(median) << " popup_p95_ms=" << millis(p95) << "\n";
  return 0;
}
