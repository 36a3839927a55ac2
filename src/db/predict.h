#pragma once
// Word prediction: at most 12 scored, labelled lexicon words for what the pupil typed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::db {

inline constexpr std::size_t PREDICTION_LIMIT = 12;

// Why a word is suggested. The page receives the kind's label (match_label) as `matchReason`.
enum class MatchKind : std::uint8_t {
  Exact,           // the word as typed
  ExactSound,      // the same sound key
  Prefix,          // begins with what was typed
  VowelVariant,    // the same word once æ/ø/å are folded
  FoldedPrefix,    // begins with it once æ/ø/å are folded
  SoundAlike,      // a sound key that begins like one of the query's
  Spelling,        // a small weighted spelling distance
  JoinedCompound,  // two typed words that are written as one
  Compound,        // a compound of two known words
  Confusable,      // spelt right, but easily the wrong word
};

// "Eksakt", "Eksakt lyd", "Prefiks" ...: the texts of the kinds, from one table.
std::string_view match_label(MatchKind kind);

// What one prediction searches with, worked out once from the typed text.
struct PredictionQuery {
  std::string lower;   // trimmed and lower-cased
  std::string folded;  // `lower` with æ/ø/å folded as the lexicon's norm_word
  std::vector<std::string> keys;  // sound-key variants, the main key first; never empty
  std::size_t chars = 0;          // code points of `lower`
  bool typed_lower = false;  // no capital typed, so that an all-caps headword is no exact hit
  bool split = false;        // a space or a hyphen: perhaps a compound written apart

  // Key `i`, or the main key where there are fewer keys.
  const std::string& key(std::size_t i) const { return i < keys.size() ? keys[i] : keys[0]; }
};

// None for a query that is empty once trimmed.
std::optional<PredictionQuery> make_prediction_query(std::string_view typed);

// One row of the candidate statement.
struct LexiconCandidate {
  std::string word;
  std::string norm_word;
  std::string phonetic_key;
  std::string language;
  std::string word_class;
  std::int64_t frequency_rank = 0;
  std::string definition;
};

// The kind and penalty a candidate earns.
struct CandidateMatch {
  MatchKind kind = MatchKind::Exact;
  float penalty = 0.0f;
};

// The ordered tests, first hit wins; none when the row passes no test.
std::optional<CandidateMatch> match_candidate(const LexiconCandidate& row, const PredictionQuery& query);

// max((10 - penalty) - frequency term, 0.1), in 32-bit arithmetic.
float prediction_score(float penalty, std::int64_t frequency_rank);

}  // namespace lumora::db
