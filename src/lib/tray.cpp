/*
 * Building the tray returns not_yet_available; the live-typing update does nothing.
 */
#include "lib/tray.h"

#include "lib/pending.h"

namespace lumora {

Status build_tray(App&) { return not_yet_available(); }
void update_tray_live_typing(App&, bool) {}

}  // namespace lumora
