#pragma once
// Words that are spelt right but are easily the wrong word ("og"/"å", "their"/"there"), with a
// short Norwegian explanation each. Fixed at build time.

#include <array>
#include <string_view>
#include <vector>

namespace lumora::spellcheck {

struct ConfusableEntry {
  std::string_view word;        // lower case
  std::string_view language;    // "nob" or "en"
  std::string_view word_class;  // Norwegian name; " (engelsk)" after it for English words
  std::string_view note;
  std::vector<std::string_view> confusables;  // the entry's own word first
};

extern const std::array<ConfusableEntry, 45> CONFUSABLE_WORDS;

// The first entry whose word equals `word` trimmed and lower-cased; null when none.
const ConfusableEntry* confusable_entry(std::string_view word);

// The entries of the words in `text`'s confusable list, in list order (the entry itself
// first); words without an entry are skipped. Empty when `text` has no entry.
std::vector<const ConfusableEntry*> confusables_for(std::string_view text);

}  // namespace lumora::spellcheck
