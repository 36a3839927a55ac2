/*
 * Each of these commands answers with not_yet_available() from lib/pending.h, without reading any
 * of its arguments.
 */
#include "db/commands.h"

#include "lib/pending.h"

namespace lumora::db {

Result<std::optional<LexiconEntry>> lookup_word(const std::filesystem::path&, const std::string&,
                                                const std::optional<std::string>&) {
  return not_yet_available();
}
Result<std::vector<BilingualEntry>> lookup_bilingual(const std::filesystem::path&, const std::string&,
                                                     const std::string&) {
  return not_yet_available();
}
Result<std::vector<PredictionItem>> search_fulltext(const std::filesystem::path&, const std::string&,
                                                    const std::optional<std::string>&) {
  return not_yet_available();
}
Result<PiiScrubResult> scrub_pii_preview(const std::string&) { return not_yet_available(); }

}  // namespace lumora::db
