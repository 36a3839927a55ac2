/*
 * Checks the update feed parser and the choice of installer link with tables of JSON bodies.
 * Validity expects parse_manifest to accept one object with a string version, null or string links
 * and unknown keys of any type. It must reject duplicate keys at any depth, extra text, wrong
 * types, a byte order mark and versions carrying a path or a suffix. LinkChoice parses each body
 * and checks which link choose_installer_link returns for installed and portable copies.
 */
#include <gtest/gtest.h>

#include "updater/manifest.h"

using namespace lumora::updater;

TEST(Manifest, Validity) {
  struct Case {
    const char* name;
    std::string body;
    bool valid;
  };
  // The case with a trailing newline and the escaped case after the table show that surrounding
  // white space is trimmed from the version text.
  const Case cases[] = {
      {"only version", R"({"version":"1.2.76"})", true},
      {"white space around", " \t\r\n{\"version\":\" 1.2.77 \"}\n\n", true},
      {"all keys, nulls", R"({"version":"1.2.77","releaseDate":null,"notes":null,"macUpdateUrl":null,
        "winUpdateUrl":null,"macDmgUrl":null,"winInstallerUrl":null,"winMsiUrl":null,"winPortableZipUrl":null})", true},
      {"unknown keys of any type", R"({"version":"1.2.77","extra":[1,{"a":2}],"n":5})", true},
      {"key twice", R"({"version":"1.2.77","version":"1.2.78"})", false},
      {"link key twice", R"({"version":"1.2.77","winMsiUrl":"a","winMsiUrl":"b"})", false},
      {"duplicate inside an ignored value", R"({"version":"1.2.77","extra":{"a":1,"a":2}})", false},
      {"second value", R"({"version":"1.2.77"} {"version":"1.2.78"})", false},
      {"trailing text", R"({"version":"1.2.77"}x)", false},
      {"version as number", R"({"version":1.2})", false},
      {"missing version", R"({"notes":"x"})", false},
      {"notes as number", R"({"version":"1.2.77","notes":5})", false},
      {"link as bool", R"({"version":"1.2.77","winInstallerUrl":true})", false},
      {"array", R"([{"version":"1.2.77"}])", false},
      {"malformed", R"({"version":"1.2.77",)", false},
      {"empty", "", false},
      {"byte order mark", "\xEF\xBB\xBF{\"version\":\"1.2.77\"}", false},
      {"version text with a path", R"({"version":"1.2.77/../../evil"})", false},
      {"version text with a suffix", R"({"version":"1.2.77-beta"})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_manifest(c.body).has_value(), c.valid) << c.name;
  }
  // The leading space and the escaped newline are trimmed from the version, and its v prefix
  // stays. The notes keep their inner newline and trailing space unchanged.
  auto m = parse_manifest(" {\"version\":\" v1.2.77\\n\",\"notes\":\"Linje 1\\nLinje 2 \"}");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->version, "v1.2.77");
  EXPECT_EQ(m->notes, "Linje 1\nLinje 2 ");
}

TEST(Manifest, LinkChoice) {
  struct Case {
    const char* name;
    std::string body;
    bool portable;
    std::optional<std::string> expected;
  };
  // Installed copies prefer the installer, then the update link, then the msi. Portable copies
  // take the zip, then the installer, and never the msi. Mac links are never chosen, and an empty
  // string still counts as a link, so presence rather than content decides.
  const Case cases[] = {
      {"installer first", R"({"version":"2","winInstallerUrl":"i","winUpdateUrl":"u","winMsiUrl":"m"})", false, "i"},
      {"update link next", R"({"version":"2","winInstallerUrl":null,"winUpdateUrl":"u","winMsiUrl":"m"})", false, "u"},
      {"msi last", R"({"version":"2","winMsiUrl":"m","winPortableZipUrl":"z"})", false, "m"},
      {"empty text counts as present", R"({"version":"2","winInstallerUrl":"","winMsiUrl":"m"})", false, ""},
      {"mac links never", R"({"version":"2","macUpdateUrl":"a","macDmgUrl":"b"})", false, std::nullopt},
      {"portable zip", R"({"version":"2","winInstallerUrl":"i","winPortableZipUrl":"z"})", true, "z"},
      {"portable falls back to installer", R"({"version":"2","winInstallerUrl":"i","winMsiUrl":"m"})", true, "i"},
      {"portable ignores msi", R"({"version":"2","winUpdateUrl":"u","winMsiUrl":"m"})", true, std::nullopt},
  };
  for (const auto& c : cases) {
    auto m = parse_manifest(c.body);
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(choose_installer_link(*m, c.portable), c.expected) << c.name;
  }
}
