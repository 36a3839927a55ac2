#pragma once
// The spelling-distance branch of word prediction: a trie of the lexicon's distinct lower-cased
// words, written once by the lexicon build as a read-only file beside the lexicon and mapped by
// the program. A bounded walk finds the words one or two edits from what was typed, which the
// ranked, limited candidate statement cannot reach when they are rare or start differently.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lumora::spellcheck {

// The side file of a lexicon: "lumora_seed.db" -> "lumora_seed.trie" in the same folder.
std::filesystem::path spelling_index_path(const std::filesystem::path& lexicon);

// Writes the trie of every headword of `db` (lower-cased `word` of `lemmata`, with the ids of
// the rows that spell it and their best rank) to `out`, through a temporary file that is moved
// into place, and stamps `db` with the trie's stamp (its user_version) so that the trie is
// known to belong to it. False with `error` set when the lexicon cannot be read or stamped or
// the file not written.
bool write_spelling_index(sqlite3* db, const std::filesystem::path& out, std::string& error);

// The stamp a lexicon file carries (its user_version); none when it is no SQLite file.
std::optional<std::uint32_t> lexicon_stamp(const std::filesystem::path& lexicon);

struct SpellingHit {
  std::uint32_t distance = 0;  // unit-cost optimal-string-alignment distance
  std::uint32_t best_rank = 0;
  std::vector<std::int64_t> ids;  // the lemma rows that spell the word
};

class SpellingIndex;

struct OpenedIndex {
  std::unique_ptr<SpellingIndex> index;
  std::string problem;  // why there is none, to follow the file's name ("finnes ikke")
};

// A mapped side file. Its header is checked at open; every offset is bounds-checked and the
// walk follows only edges in the file's own order to a bounded depth, so a damaged file gives
// fewer hits, never a read outside the mapping nor a walk without end.
class SpellingIndex {
 public:
  ~SpellingIndex();
  SpellingIndex(const SpellingIndex&) = delete;
  SpellingIndex& operator=(const SpellingIndex&) = delete;

  // Maps `path` if it is a regular file holding a trie of this format whose stamp is
  // `lexicon_stamp` (any stamp when none is given).
  static OpenedIndex open(const std::filesystem::path& path, std::optional<std::uint32_t> lexicon_stamp);

  // The words within `bound` edits of `query` (lower-case), nearest first, then most frequent,
  // at most `cap` words.
  std::vector<SpellingHit> near(std::u32string_view query, std::uint32_t bound, std::size_t cap) const;

  std::size_t mapped_bytes() const { return size_; }
  // How much of the mapping is in memory now (for the benchmark's report).
  std::size_t resident_bytes() const;

 private:
  SpellingIndex() = default;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint32_t nodes_ = 0, edges_ = 0, terms_ = 0, ids_ = 0;
  const unsigned char* node_at_ = nullptr;
  const unsigned char* edge_at_ = nullptr;
  const unsigned char* term_at_ = nullptr;
  const unsigned char* id_at_ = nullptr;
  friend struct TrieWalk;
};

// The process's mapping of the side file beside `lexicon`, mapped on first use and kept;
// nullptr when it is missing or refused, which is logged once on standard error and then
// holds for the rest of the process.
const SpellingIndex* shared_spelling_index(const std::filesystem::path& lexicon);

// The branch's adaptive bound: no branch under 3 letters; 1 edit for 3-4 letters; from 5
// letters 1 edit, or 2 when nothing lies within 1. At most `cap` words.
std::vector<SpellingHit> spelling_candidates(const SpellingIndex& index, std::string_view lowered_query,
                                             std::size_t cap);

}  // namespace lumora::spellcheck
