/*
 * Holds scrub_pii to the shared cases in personal_data_cases.json, checking the sanitized text and
 * the three redaction counts of each case. It also checks that scrub_pii_preview serializes its
 * record with camel-case JSON keys.
 */
#include <gtest/gtest.h>

#include "db/commands.h"
#include "db/pii.h"
#include "core/json_writer.h"
#include "fixtures/shared_cases.h"

namespace lumora::db {
namespace {

// The cases the page's scrubber is held to as well: one rule set for both.
TEST(ScrubPii, ReplacesTokensByTheirFirstMatchingRule) {
  // Each case carries its input, the expected text and counts, and a why that only labels the
  // trace.
  for (const auto& c : testing::read_shared_cases("personal_data_cases.json")) {
    const std::string text = c.at("text");
    SCOPED_TRACE(text + " (" + c.at("why").get<std::string>() + ")");
    const PiiScrubResult r = scrub_pii(text);
    EXPECT_EQ(r.sanitized_text, c.at("sanitized").get<std::string>());
    EXPECT_EQ(r.redacted_fnr_count, c.at("fnr").get<std::uint64_t>());
    EXPECT_EQ(r.redacted_email_count, c.at("email").get<std::uint64_t>());
    EXPECT_EQ(r.redacted_phone_count, c.at("phone").get<std::uint64_t>());
    EXPECT_TRUE(r.gdpr_compliant);
  }
}

TEST(ScrubPii, CommandAnswersTheRecordInItsJsonForm) {
  const auto r = scrub_pii_preview("Ring 98765432");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(to_json(r.value()),
            R"({"sanitizedText":"Ring [TELEFON SLADDET]","redactedFnrCount":0,"redactedEmailCount":0,)"
            R"("redactedPhoneCount":1,"gdprCompliant":true})");
}

}  // namespace
}  // namespace lumora::db
