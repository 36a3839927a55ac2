#include "spellcheck/spelling_branch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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
  auto index = sc::SpellingIndex::open(sc::spelling_index_path(fx.path()));
  ASSERT_NE(index, nullptr);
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

TEST(SpellingBranch, MissingOrDamagedSideFileLeavesTheStatementAlone) {
  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
  } cases[] = {
      {"missing", ""},
      {"garbage", std::string(100, 'x')},
      {"truncated header", "LUMTRIE1\x05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureLexicon fx(crowded_lexicon());
    const auto side = sc::spelling_index_path(fx.path());
    std::filesystem::remove(side);
    if (!c.contents.empty()) std::ofstream(side, std::ios::binary) << c.contents;
    EXPECT_EQ(sc::SpellingIndex::open(side), nullptr);
    EXPECT_EQ(place(predict(fx.path(), "kommunikasjom"), "kommunikasjon"), 0u);
    EXPECT_EQ(place(predict(fx.path(), "kommunikasjon"), "kommunikasjon"), 1u);
  }
}

}  // namespace
