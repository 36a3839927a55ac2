/*
 * Pins how version text is parsed, compared and vetted for file names, and checks that the build's
 * APP_VERSION matches repo_version().
 */
#include <gtest/gtest.h>

#include "repo_version.h"
#include "updater/version.h"

using namespace lumora::updater;

TEST(Version, ParseTable) {
  struct Case {
    const char* text;
    VersionTriple expected;
  };
  // Read from the table: surrounding whitespace (including U+00A0 and U+2003) and any run of
  // lowercase v are dropped. Missing parts become 0 and parts past the third are ignored. A part
  // that fails to read (uppercase V, -beta, a second +, a minus, a space, or 4294967296, one past
  // the 32-bit maximum) becomes 0 on its own.
  const Case cases[] = {
      {"1.2.76", {1, 2, 76}},       {"  v1.2.76 \n", {1, 2, 76}},   {"vv1.2.76", {1, 2, 76}},
      {"V1.2.76", {0, 2, 76}},      {"1.2", {1, 2, 0}},              {"1.2.77.5", {1, 2, 77}},
      {"1.2.77-beta", {1, 2, 0}},   {"+1.2.80", {1, 2, 80}},         {"1.-2.80", {1, 0, 80}},
      {"4294967296.0.0", {0, 0, 0}}, {"4294967295.0.1", {4294967295u, 0, 1}}, {"", {0, 0, 0}},
      {"1. 2.3", {1, 0, 3}},        {"++1.2.3", {0, 2, 3}},          {"\u00a01.2.3\u2003", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_version(c.text), c.expected) << c.text;
  }
}

TEST(Version, Newer) {
  // Comparison is numeric part by part: 10 beats 9, and 1.2.77-beta parses to 1.2.0, below 1.2.76;
  // a leading v does not make a version newer.
  EXPECT_TRUE(is_newer("1.3", "1.2.76"));
  EXPECT_TRUE(is_newer("1.10.0", "1.9.9"));
  EXPECT_FALSE(is_newer("1.2.77-beta", "1.2.76"));
  EXPECT_FALSE(is_newer("1.2.76", "1.2.76"));
  EXPECT_FALSE(is_newer("v1.2.76", "1.2.76"));
}

TEST(Version, TheProgramRunsTheVersionItWasBuiltFrom) {
  EXPECT_EQ(APP_VERSION, lumora::test::repo_version());
  EXPECT_TRUE(is_safe_version_text(APP_VERSION));
}

TEST(Version, SafeForFileNames) {
  for (const char* ok : {"1", "1.2.77", "v1.2.77", "vv1.2.3.4", "10.20.30.40"}) EXPECT_TRUE(is_safe_version_text(ok)) << ok;
  // Accepted text is one to four dot-separated digit groups after optional lowercase v's; empty
  // groups, more than four groups, any other character and surrounding space are refused.
  for (const char* bad : {"", "v", "1.", ".1", "1..2", "1.2.3.4.5", "1.2.77-beta", "V1.2", "1.2/../x", " 1.2", "+1.2"}) {
    EXPECT_FALSE(is_safe_version_text(bad)) << bad;
  }
}
