// What the four lexicon commands answer when the file in the lexicon's place is missing,
// broken or no lexicon at all: a clear error every time, never an empty dictionary, never a
// hang or a crash.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "db/commands.h"
#include "db/lexicon.h"
#include "fixtures/lexicon_fixture.h"
#include "lexicon_damage.h"

namespace lumora::db {
namespace {

namespace fs = std::filesystem;
using lumora::testing::FixtureLexicon;
using lumora::testing::TempDir;

// Enough rows in every table that the data and the indexes fill many pages after the schema.
constexpr const char* kManyRows = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO lemmata (id, word, norm_word, phonetic_key, language, word_class, gender, frequency_rank)
  SELECT i, 'hus' || i, 'hus' || i, 'HUS' || i, 'nob', 'substantiv', 'n', i FROM n;
INSERT INTO lemmata (id, word, norm_word, phonetic_key, language, word_class, gender, frequency_rank)
  VALUES (3001, 'hus', 'hus', 'HUS', 'nob', 'substantiv', 'n', 1);
INSERT INTO definitions (lemma_id, definition) SELECT id, 'bygning der folk bor, hus nummer ' || id FROM lemmata;
INSERT INTO inflections (lemma_id, form, tag, norm_form) SELECT id, word || 'et', 'ent_best', norm_word || 'et' FROM lemmata;
INSERT INTO bilingual_entries (source_word, source_lang, target_lang, translation)
  SELECT word, 'no', 'en', 'house ' || id FROM lemmata;
)sql";

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Command {
  const char* name;
  std::function<Result<bool>(const fs::path&)> run;  // true: it answered a value
};

template <class T>
Result<bool> answered(const Result<T>& r) {
  if (!r) return Err{r.error()};
  return true;
}

const Command kCommands[] = {
    {"predict_words", [](const fs::path& p) { return answered(predict_words(p, "hus", std::nullopt)); }},
    {"lookup_word", [](const fs::path& p) { return answered(lookup_word(p, "hus", std::nullopt)); }},
    {"lookup_bilingual", [](const fs::path& p) { return answered(lookup_bilingual(p, "hus", "all")); }},
    {"search_fulltext", [](const fs::path& p) { return answered(search_fulltext(p, "bygning", std::nullopt)); }},
};

struct Damage {
  const char* name;
  // Puts the damaged file at `at`, given a sound lexicon to start from.
  std::function<void(const fs::path& sound, const fs::path& at)> make;
  std::string error;  // the answer; a text ending in ": " is a prefix of it
};

TEST(LexiconDamage, EveryCommandAnswersAClearError) {
  FixtureLexicon sound(kManyRows);
  const std::string whole = read_bytes(sound.path());
  constexpr std::size_t kPage = 4096;
  ASSERT_GT(whole.size(), 40 * kPage) << "the fixture must reach well past its schema page";
  // Sanity: the sound file answers every command.
  for (const auto& c : kCommands) {
    auto r = c.run(sound.path());
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
  }

  const std::string damaged = kDamagedPrefix;
  const Damage cases[] = {
      {"missing", [](const fs::path&, const fs::path&) {}, ""},  // the file named in the answer
      {"empty", [](const fs::path&, const fs::path& at) { write_bytes(at, ""); },
       damaged + "no such table: lemmata"},
      {"truncated",
       [&](const fs::path&, const fs::path& at) { write_bytes(at, whole.substr(0, whole.size() / 2)); }, damaged},
      {"pages overwritten",
       [&](const fs::path&, const fs::path& at) {
         write_bytes(at, whole.substr(0, kPage) + std::string(whole.size() - kPage, '\x5a'));
       },
       damaged},
      {"not a database",
       [](const fs::path&, const fs::path& at) {
         std::string text;
         for (int i = 0; i < 300; ++i) text += "Dette er en tekstfil, ikke en ordbok.\n";
         write_bytes(at, text);
       },
       damaged + "file is not a database"},
      {"fifo", [](const fs::path&, const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, kNotARegularFile},
      {"directory", [](const fs::path&, const fs::path& at) { fs::create_directory(at); }, kNotARegularFile},
      {"inflections dropped",
       [](const fs::path& p, const fs::path& at) {
         fs::copy_file(p, at);
         testing::exec_sql(at, "DROP TABLE inflections;");
       },
       damaged + "no such table: inflections"},
  };

  for (const auto& d : cases) {
    TempDir dir;
    const fs::path at = dir.path() / "lumora_seed.db";
    d.make(sound.path(), at);
    for (const auto& c : kCommands) {
      SCOPED_TRACE(std::string(d.name) + " / " + c.name);
      auto r = c.run(at);
      ASSERT_FALSE(r.ok()) << "answered as if the dictionary were sound";
      if (d.error.empty()) {
        EXPECT_EQ(r.error(), missing_lexicon_text(at));
      } else if (d.error.ends_with(": ")) {
        EXPECT_TRUE(r.error().starts_with(d.error)) << r.error();
        EXPECT_GT(r.error().size(), d.error.size()) << "SQLite's message follows";
      } else {
        EXPECT_EQ(r.error(), d.error);
      }
    }
  }
}

}  // namespace
}  // namespace lumora::db
