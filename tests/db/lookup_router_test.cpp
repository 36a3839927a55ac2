// The four lookup commands through the real router, as the page calls them.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/lexicon_fixture.h"
#include "core/process.h"

namespace {

using lumora::testing::FixtureLexicon;
using lumora::testing::TempDir;

// The fixture is copied to resources/lumora_seed.db in a fresh resource folder, the first
// candidate path. Each case then runs the invoke program as its own process and compares the whole
// stdout: the word ok, one JSON value and a newline.
TEST(LookupCommands, AnswerThroughTheRouter) {
  TempDir res;
  FixtureLexicon fx(lumora::testing::lemma_sql({{.word = "hus", .gender = "n", .definition = "1. bygning"}}) +
                    "INSERT INTO bilingual_entries VALUES (1, 'house', 'en', 'no', 'hus', NULL, NULL, NULL, NULL, "
                    "NULL, NULL);");
  std::filesystem::create_directories(res.path() / "resources");
  std::filesystem::copy_file(fx.path(), res.path() / "resources" / "lumora_seed.db");

  // An unknown word answers ok null, not an error, and " HUS" still finds hus, so the command
  // trims the word and matches it case aside.
  const struct {
    const char* command;
    const char* args;
    std::string expected;
  } cases[] = {
      {"lookup_word", R"({"word":"finnesikke"})", "ok null\n"},
      {"lookup_word", R"({"word":" HUS","language":"nob"})",
       R"(ok {"id":1,"word":"hus","normWord":"hus","phoneticKey":"HUS","language":"nob","wordClass":"substantiv",)"
       R"("gender":"n","frequencyRank":1000,"definition":"1. bygning","examples":[],"synonyms":[],"antonyms":[],)"
       R"("crossRefs":[],"dyslexiaNote":null,"inflections":[{"form":"et hus","tag":"ent_ubest"},)"
       R"({"form":"huset","tag":"ent_best"},{"form":"hus","tag":"fl_ubest"},{"form":"husene","tag":"fl_best"}]})"
       "\n"},
      {"lookup_bilingual", R"({"query":"hus","targetLang":"en"})",
       R"(ok [{"sourceWord":"hus","sourceLang":"no","targetLang":"en","translation":"house","transliteration":null,)"
       R"("wordClass":null,"exampleSource":null,"exampleTarget":null,"usageNote":null,"conjugations":[]}])"
       "\n"},
      {"search_fulltext", R"({"query":"Bygning"})",
       R"j(ok [{"word":"hus","language":"nob","wordClass":"substantiv","definition":"1. bygning",)j"
       R"j("matchReason":"All tekst (artikkel)","score":9}])j"
       "\n"},
      {"scrub_pii_preview", R"({"text":"ring 98765432"})",
       R"(ok {"sanitizedText":"ring [TELEFON SLADDET]","redactedFnrCount":0,"redactedEmailCount":0,)"
       R"("redactedPhoneCount":1,"gdprCompliant":true})"
       "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    lumora::ProcessSpec desc;
    desc.argv = {LUMORA_INVOKE_PATH, "--resources", res.path().string(), c.command, c.args};
    desc.timeout = std::chrono::seconds(20);
    desc.capture_stdout = true;
    // With the temp folder as working folder, the working-folder candidate resolves to the same
    // copy and not to a seed file outside the test.
    desc.cwd = res.path();
    auto out = lumora::system_process_runner().run(desc);
    // out.ok() only covers running the process; the command's own result is judged by the text it
    // printed.
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(out.value().out, c.expected);
  }
}

}  // namespace
