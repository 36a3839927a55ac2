#include "spellcheck/spelling_branch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <tuple>

#include "db/commands.h"
#include "fixtures/lexicon_fixture.h"

using lumora::PredictionItem;
using lumora::db::predict_words;
using lumora::testing::FixtureLexicon;
using lumora::testing::Lemma;
namespace sc = lumora::spellcheck;

namespace {

std::vector<PredictionItem> predict(const std::filesystem::path& db, const std::string& q) {
  auto r = predict_words(db, q, std::nullopt);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : std::vector<PredictionItem>{};
}

// 1-based place of `word` in the list, 0 when absent.
std::size_t place(const std::vector<PredictionItem>& items, std::string_view word) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].word == word) return i + 1;
  return 0;
}

// Frequent words that fill every ranked, limited sub-select of the candidate statement for
// queries beginning with "k", "ko" or "te", so a rare word is out of the statement's reach.
std::vector<Lemma> crowded_lexicon() {
  std::vector<Lemma> l;
  std::int64_t rank = 1;
  for (const char* stem : {"ko", "ka", "te", "ta"})
    for (char a = 'a'; a <= 'z'; ++a)
      for (char b : {'r', 'l', 'n', 's'})
        l.push_back({.word = std::string(stem) + a + b + "e", .frequency_rank = rank++});
  l.push_back({.word = "kommunikasjon", .frequency_rank = 40000});
  l.push_back({.word = "temperatur", .frequency_rank = 60000});
  // A rare word that "cultur" begins: no word in use, so the branch still runs.
  l.push_back({.word = "Cultural", .word_class = "egennavn", .frequency_rank = 90000});
  l.push_back({.word = "kultur", .frequency_rank = 5000});
  l.push_back({.word = "kommune", .frequency_rank = 300});
  l.push_back({.word = "Oslo", .word_class = "egennavn", .frequency_rank = 800});
  l.push_back({.word = "hvem", .word_class = "pronomen", .frequency_rank = 50});
  l.push_back({.word = "VEM", .word_class = "egennavn", .frequency_rank = 4000});
  return l;
}

const FixtureLexicon& crowded() {
  static const FixtureLexicon fx(crowded_lexicon());
  return fx;
}

// The same lexicon without the side file: what the statement alone finds.
const FixtureLexicon& crowded_without_trie() {
  static const FixtureLexicon* fx = [] {
    auto* f = new FixtureLexicon(crowded_lexicon());
    std::filesystem::remove(sc::spelling_index_path(f->path()));
    return f;
  }();
  return *fx;
}

TEST(SpellingBranch, ReachesWordsTheRankedLimitsCannot) {
  struct Case {
    const char* typed;
    const char* intended;
    const char* label;
  } cases[] = {
      {"kommunikasjom", "kommunikasjon", "Stavemåte"},  // a rare word, last letter wrong
      {"temperatyr", "temperatur", "Stavemåte"},        // one-letter slip
      {"cultur", "kultur", "Stavemåte"},                // a changed first letter, past a rare completion
      {"kommunikajson", "kommunikasjon", "Stavemåte"},  // two letters swapped
      {"komunikasjn", "kommunikasjon", "Stavemåte"},    // two edits, nothing within one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(place(predict(crowded_without_trie().path(), c.typed), c.intended), 0u);
    const auto items = predict(crowded().path(), c.typed);
    ASSERT_EQ(place(items, c.intended), 1u);
    EXPECT_EQ(items[0].match_reason, c.label);
  }
}

TEST(SpellingBranch, LowerCaseQueriesReachCapitalisedNames) {
  const auto exact = predict(crowded().path(), "oslo");
  ASSERT_FALSE(exact.empty());
  EXPECT_EQ(exact[0].word, "Oslo");
  EXPECT_EQ(exact[0].match_reason, "Eksakt");
  EXPECT_EQ(place(predict(crowded().path(), "olso"), "Oslo"), 1u);
}

TEST(SpellingBranch, AllCapsEntryIsNoExactHitForALowerCaseQuery) {
  const auto lower = predict(crowded().path(), "vem");
  ASSERT_FALSE(lower.empty());
  EXPECT_EQ(lower[0].word, "hvem");
  const auto vem = std::find_if(lower.begin(), lower.end(), [](const auto& i) { return i.word == "VEM"; });
  ASSERT_NE(vem, lower.end());
  EXPECT_NE(vem->match_reason, "Eksakt");
  // Typed in capitals, the acronym is what was meant.
  const auto caps = predict(crowded().path(), "VEM");
  ASSERT_FALSE(caps.empty());
  EXPECT_EQ(caps[0].word, "VEM");
  EXPECT_EQ(caps[0].match_reason, "Eksakt");
}

// The branch stays out while the text typed so far begins a word in use, so such a word's
// place does not fall while it is being typed.
TEST(SpellingBranch, TypingTheFirstLettersGetsNoWorse) {
  for (const std::string word : {"kommune", "kultur", "temperatur", "kommunikasjon"}) {
    for (std::size_t n = 1; n <= word.size(); ++n) {
      const std::string prefix = word.substr(0, n);
      SCOPED_TRACE(prefix);
      const auto with = place(predict(crowded().path(), prefix), word);
      const auto without = place(predict(crowded_without_trie().path(), prefix), word);
      if (without != 0) {
        EXPECT_NE(with, 0u);
        EXPECT_LE(with, without);
      }
    }
  }
}

TEST(SpellingBranch, AdaptiveBoundAndOrder) {
  FixtureLexicon fx({
      {.word = "katt", .frequency_rank = 500},
      {.word = "kart", .frequency_rank = 100},
      {.word = "kast", .frequency_rank = 900},
      {.word = "Katt", .word_class = "egennavn", .frequency_rank = 50000},
      {.word = "skole", .frequency_rank = 200},
      {.word = "skule", .language = "nno", .frequency_rank = 300},
      {.word = "stolen", .frequency_rank = 400},
      {.word = "ku", .frequency_rank = 10},
  });
  auto opened = sc::SpellingIndex::open(sc::spelling_index_path(fx.path()), sc::lexicon_stamp(fx.path()));
  ASSERT_NE(opened.index, nullptr) << opened.problem;
  const auto& index = opened.index;
  const auto words = [&](std::string_view q, std::size_t cap = 30) {
    std::vector<std::pair<std::uint32_t, std::size_t>> out;  // (distance, rows)
    for (const auto& h : sc::spelling_candidates(*index, q, cap)) out.emplace_back(h.distance, h.ids.size());
    return out;
  };
  using V = std::vector<std::pair<std::uint32_t, std::size_t>>;
  // "katt" (and "Katt", one lower-cased word with two rows), then "kart" and "kast" by rank.
  EXPECT_EQ(words("katt"), (V{{0, 2}, {1, 1}, {1, 1}}));
  EXPECT_EQ(words("katt", 2), (V{{0, 2}, {1, 1}}));
  EXPECT_EQ(words("kat"), (V{{1, 1}, {1, 2}, {1, 1}}));  // 3 letters, bound 1: kart, katt, kast
  EXPECT_TRUE(words("ka").empty());                     // no branch under three letters
  EXPECT_TRUE(words("kxxt").empty());                   // 4 letters: two edits are too many
  EXPECT_EQ(words("skoel"), (V{{1, 1}}));               // swap: "skole" only, not "skule" at 2
  EXPECT_EQ(words("skxlx"), (V{{2, 1}, {2, 1}}));       // nothing within 1, so 2: skole, skule
}

// The predictions of `q` as (word, label, score), to compare two lexicons' answers.
std::vector<std::tuple<std::string, std::string, float>> answers(const std::filesystem::path& db, const std::string& q) {
  std::vector<std::tuple<std::string, std::string, float>> out;
  for (const auto& i : predict(db, q)) out.emplace_back(i.word, i.match_reason, i.score);
  return out;
}

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::uint32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void set32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Every edge of a sound trie pointed at `child`, keeping sizes and header: a file that opens.
std::string edges_to(const std::string& sound, std::uint32_t child, bool same_code_point) {
  std::string b = sound;
  const std::uint32_t nodes = get32(b, 16), edges = get32(b, 20);
  const std::size_t edge_at = 32 + 8ull * (nodes + 1);
  for (std::uint32_t e = 0; e < edges; ++e) {
    set32(b, edge_at + 8ull * e + 4, child);
    if (same_code_point) set32(b, edge_at + 8ull * e, 'k');
  }
  return b;
}

// Runs `fn` on its own thread and waits for it no longer than a deadline, so that a hang shows
// up as a failure instead of a suite that never ends.
template <class Fn>
bool finishes_in_time(Fn fn) {
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  std::thread([fn, done] {
    fn();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

TEST(SpellingBranch, AMissingOrRefusedTrieTurnsTheBranchOffAndSaysWhyOnce) {
  const FixtureLexicon& sound = crowded();
  const std::string sound_trie = read_bytes(sc::spelling_index_path(sound.path()));
  FixtureLexicon other({{.word = "annet", .frequency_rank = 1}, {.word = "ord", .frequency_rank = 2}});
  const std::string foreign_trie = read_bytes(sc::spelling_index_path(other.path()));
  std::string old_format = sound_trie;
  old_format.replace(0, 8, "LUMTRIE1");
  std::string other_version = sound_trie;
  set32(other_version, 8, 9);

  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& side)> make;  // the side file, removed before
    const char* reason;
  } cases[] = {
      {"missing", [](const auto&) {}, "finnes ikke"},
      {"fifo", [](const auto& side) { ASSERT_EQ(mkfifo(side.c_str(), 0600), 0); }, "er ikke en vanlig fil"},
      {"folder", [](const auto& side) { std::filesystem::create_directory(side); }, "er ikke en vanlig fil"},
      {"empty", [](const auto& side) { write_bytes(side, ""); }, "er for kort til å være et stavetre"},
      {"zeroed", [&](const auto& side) { write_bytes(side, std::string(sound_trie.size(), '\0')); },
       "er ikke et stavetre"},
      {"old format", [&](const auto& side) { write_bytes(side, old_format); }, "har formatversjon 1, ventet 2"},
      {"other version", [&](const auto& side) { write_bytes(side, other_version); },
       "har formatversjon 9, ventet 2"},
      {"truncated", [&](const auto& side) { write_bytes(side, sound_trie.substr(0, sound_trie.size() / 2)); },
       "er skadet: størrelsen stemmer ikke med innholdet"},
      {"of another lexicon", [&](const auto& side) { write_bytes(side, foreign_trie); }, "er bygd for en annen ordbok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureLexicon fx(crowded_lexicon());
    const auto side = sc::spelling_index_path(fx.path());
    std::filesystem::remove(side);
    c.make(side);

    ::testing::internal::CaptureStderr();
    std::vector<std::tuple<std::string, std::string, float>> first, again;
    ASSERT_TRUE(finishes_in_time([&] {
      first = answers(fx.path(), "kommunikasjom");
      again = answers(fx.path(), "kommunikasjom");
    }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Stavetreet " + side.string() + " " + c.reason + "; ordforslag uten stavegrenen.\n");
    // The rest of prediction answers as it would without any trie.
    EXPECT_EQ(first, answers(crowded_without_trie().path(), "kommunikasjom"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(place(predict(fx.path(), "kommunikasjon"), "kommunikasjon"), 1u);
  }
}

TEST(SpellingBranch, ATrieThatPointsBackwardsCannotMakeTheWalkEndless) {
  const std::string sound_trie = read_bytes(sc::spelling_index_path(crowded().path()));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"every child the root", edges_to(sound_trie, 0, false)},
      {"every child the root, one letter", edges_to(sound_trie, 0, true)},
      {"every child the last node", edges_to(sound_trie, get32(sound_trie, 16) - 1, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureLexicon fx(crowded_lexicon());
    write_bytes(sc::spelling_index_path(fx.path()), c.bytes);
    auto opened = sc::SpellingIndex::open(sc::spelling_index_path(fx.path()), sc::lexicon_stamp(fx.path()));
    ASSERT_NE(opened.index, nullptr) << "sizes and header are sound: " << opened.problem;
    std::vector<PredictionItem> items;
    ASSERT_TRUE(finishes_in_time([&] {
      for (const char* q : {"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kommunikasjom", "kxkxkx"})
        (void)sc::spelling_candidates(*opened.index, q, 30);
      items = predict(fx.path(), "kommunikasjon");
    }));
    EXPECT_EQ(place(items, "kommunikasjon"), 1u);
  }
}

}  // namespace
