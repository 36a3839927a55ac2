#pragma once
// The tray icon, its menu and the native events it sends to the main window's page.

#include "lib/host.h"
#include "lib/result.h"

namespace lumora {

Status build_tray(App& app);
// Tooltip and menu text for the live-typing switch.
void update_tray_live_typing(App& app, bool enabled);

}  // namespace lumora
