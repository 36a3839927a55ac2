/*
 * Restoring windows after an update takes its arguments and does nothing.
 */
#include "lib/restart_state.h"

namespace lumora {

void restore_window_after_update(const std::shared_ptr<Window>&, const std::filesystem::path&, bool) {}

}  // namespace lumora
