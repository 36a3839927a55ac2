#include "db/commands.h"
#include "lib/pending.h"

namespace lumora::db {

Result<std::vector<PredictionItem>> predict_words(const std::filesystem::path&, const std::string&,
                                                  const std::optional<std::string>&) {
  return not_yet_available();
}

}  // namespace lumora::db
