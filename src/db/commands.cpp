#include "db/commands.h"

#include "lib/pending.h"

namespace lumora::db {

std::filesystem::path resolve_seed_db_path(const std::filesystem::path& resource_dir) {
  return resource_dir / "resources" / "lumora_seed.db";
}

Result<std::vector<PredictionItem>> predict_words(const std::filesystem::path&, const std::string&,
                                                  const std::optional<std::string>&) {
  return not_yet_available();
}

}  // namespace lumora::db
