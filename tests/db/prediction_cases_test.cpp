// The prediction cases the page's engine is held to as well, here on the real lexicon: frequent
// words and sound-alike misspellings whose best suggestion both engines must agree on.

#include <gtest/gtest.h>

#include <string>

#include "db/commands.h"
#include "fixtures/shared_cases.h"

namespace {

TEST(SharedPredictionCases, BestSuggestionOnTheRealLexicon) {
  for (const auto& c : lumora::testing::read_shared_cases("prediction_cases.json")) {
    const std::string query = c.at("query");
    SCOPED_TRACE(query + " (" + c.at("why").get<std::string>() + ")");
    const auto r = lumora::db::predict_words(LUMORA_SEED_DB, query, c.at("language").get<std::string>());
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_FALSE(r.value().empty());
    EXPECT_EQ(r.value()[0].word, c.at("best").get<std::string>());
  }
}

}  // namespace
