// The prediction cases the page's engine is held to as well, here on the real lexicon: frequent
// words and sound-alike misspellings whose best suggestion both engines must agree on.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>

#include "db/commands.h"

namespace {

TEST(SharedPredictionCases, BestSuggestionOnTheRealLexicon) {
  std::ifstream in(LUMORA_SHARED_CASES "/prediction_cases.json");
  ASSERT_TRUE(in) << "cannot read the shared prediction cases";
  const auto cases = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(cases.is_array() && !cases.empty());
  for (const auto& c : cases) {
    const std::string query = c.at("query");
    const std::string language = c.at("language");
    SCOPED_TRACE(query + " (" + c.at("why").get<std::string>() + ")");
    const auto r = lumora::db::predict_words(LUMORA_SEED_DB, query, language);
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_FALSE(r.value().empty());
    EXPECT_EQ(r.value()[0].word, c.at("best").get<std::string>());
  }
}

}  // namespace
