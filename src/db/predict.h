#pragma once
// Word prediction: at most 12 scored, labelled lexicon words for what the pupil typed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::db {

inline constexpr std::size_t PREDICTION_LIMIT = 12;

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

// The label and penalty a candidate earns; `matched` false when it passes no test.
struct CandidateMatch {
  bool matched = false;
  std::string_view label;
  float penalty = 0.0f;
};

// The ordered tests, first hit wins. `q` is the lower-cased query, `n` its folded form, `keys`
// its sound-key variants; `typed_lower` when the pupil typed no capital, so that an all-caps
// headword is no exact hit.
CandidateMatch match_candidate(const LexiconCandidate& row, std::string_view q, std::string_view n,
                               const std::vector<std::string>& keys, bool typed_lower = false);

// max((10 - penalty) - frequency term, 0.1), in 32-bit arithmetic.
float prediction_score(float penalty, std::int64_t frequency_rank);

}  // namespace lumora::db
