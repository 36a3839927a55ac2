#include <gtest/gtest.h>

#include "db/commands.h"
#include "db/pii.h"
#include "core/json_writer.h"

namespace lumora::db {
namespace {

struct ScrubCase {
  const char* text;
  const char* sanitized;
  std::uint64_t fnr, email, phone;
};

TEST(ScrubPii, ReplacesTokensByTheirFirstMatchingRule) {
  const ScrubCase cases[] = {
      {"Ring meg på 98765432.", "Ring meg på [TELEFON SLADDET]", 0, 0, 1},
      {"skriv til ola@skole.no, takk", "skriv til [E-POST SLADDET] takk", 0, 1, 0},
      {"ola@skole uten punktum", "ola@skole uten punktum", 0, 0, 0},
      {"fnr:01020312345", "[FØDSELSNUMMER SLADDET]", 1, 0, 0},
      {"01020312345", "[FØDSELSNUMMER SLADDET]", 1, 0, 0},
      {"abc12345678901", "[FØDSELSNUMMER SLADDET]", 1, 0, 0},
      {"987 65 432", "987 65 432", 0, 0, 0},
      {"01.02.2003", "01.02.2003", 0, 0, 0},
      {"1234+5678", "[TELEFON SLADDET]", 0, 0, 1},
      {"+4798765432", "+4798765432", 0, 0, 0},
      {"(98765432)", "[TELEFON SLADDET]", 0, 0, 1},
      {"a12345678", "a12345678", 0, 0, 0},
      // E-mail wins over the 11-digit rule.
      {"01020312345@x.no", "[E-POST SLADDET]", 0, 1, 0},
      // Only ASCII digits count: eleven Arabic-Indic digits stay.
      {"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661",
       "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661", 0, 0, 0},
      {"  hei \t\n  du\u00a0der ", "hei du der", 0, 0, 0},
      {"", "", 0, 0, 0},
      {" \t\n", "", 0, 0, 0},
      {"!!! ...", "!!! ...", 0, 0, 0},
      {"98765432 98765432 a@b.c", "[TELEFON SLADDET] [TELEFON SLADDET] [E-POST SLADDET]", 0, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PiiScrubResult r = scrub_pii(c.text);
    EXPECT_EQ(r.sanitized_text, c.sanitized);
    EXPECT_EQ(r.redacted_fnr_count, c.fnr);
    EXPECT_EQ(r.redacted_email_count, c.email);
    EXPECT_EQ(r.redacted_phone_count, c.phone);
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
