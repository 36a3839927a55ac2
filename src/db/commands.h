/*
 * Each command takes the lexicon file path and the user's input and returns a Result, so a
 * connection or statement failure reaches the router as an error value rather than as an empty
 * answer.
 */
#pragma once
// The lexicon commands as the router calls them. Each opens its own connection to the
// lexicon file, answers, and closes it again.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace lumora::db {

std::filesystem::path resolve_seed_db_path(const std::filesystem::path& resource_dir);

Result<std::vector<PredictionItem>> predict_words(const std::filesystem::path& db,
                                                  const std::string& query,
                                                  const std::optional<std::string>& language);
// The inner optional separates "no entry for this word" from a failure.
Result<std::optional<LexiconEntry>> lookup_word(const std::filesystem::path& db,
                                                const std::string& word,
                                                const std::optional<std::string>& language);
// target_lang is matched against either side of a pair; "all" and "no" let every language through.
Result<std::vector<BilingualEntry>> lookup_bilingual(const std::filesystem::path& db,
                                                     const std::string& query,
                                                     const std::string& target_lang);
// A missing language or "all" searches every language.
Result<std::vector<PredictionItem>> search_fulltext(const std::filesystem::path& db,
                                                    const std::string& query,
                                                    const std::optional<std::string>& language);
// Works on the text alone; it takes no lexicon path.
Result<PiiScrubResult> scrub_pii_preview(const std::string& text);

}  // namespace lumora::db
