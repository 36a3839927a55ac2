#include "updater/commands.h"

#include "lib/pending.h"

namespace lumora::updater {

Result<UpdateStatus> get_update_status(const std::filesystem::path&) { return not_yet_available(); }
Result<UpdateStatus> check_for_updates_now(const AppState&) { return not_yet_available(); }
Result<bool> apply_staged_update_now(const std::filesystem::path&) { return not_yet_available(); }
void start_update_supervisor(App&, const std::filesystem::path&) {}

}  // namespace lumora::updater
