#pragma once
// Compound words: a word made of two known headwords ("tannbørste" from "tann" and "børste"),
// also when written apart ("tann børste", "tann-børste"), gets a dictionary entry built on
// the fly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/lexicon.h"
#include "core/records.h"

namespace lumora::db {

struct CompoundPart {
  std::string word;
  std::string language;
  std::string word_class;
  std::optional<std::string> gender;
  std::string definition;
};

// Looks up parts with one prepared statement, rebound for every word.
class CompoundPartFinder {
 public:
  explicit CompoundPartFinder(const Lexicon& lexicon);
  // The most frequent noun, adjective or verb spelt exactly `word` with rank <= 25000; none on
  // any failure.
  std::optional<CompoundPart> find(std::string_view word);

 private:
  std::optional<Statement> stmt_;
};

std::optional<CompoundPart> find_compound_part(const Lexicon& lexicon, std::string_view word);

// The entry for `text` as a compound of two parts, or none. Never fails.
std::optional<LexiconEntry> analyse_compound(const Lexicon& lexicon, std::string_view text);

// The forms of a compound by its last part's class and gender (not the headword rules of
// dictionary lookup: the stem here drops every trailing "e" of the whole compound).
std::vector<InflectionItem> compound_inflections(std::string_view compound, const CompoundPart& last);

}  // namespace lumora::db
