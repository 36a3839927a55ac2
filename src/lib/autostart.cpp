/*
 * No shortcut is made, set_autostart returns not_yet_available(), and autostart always reads as
 * off.
 */
#include "lib/autostart.h"

#include "lib/pending.h"

namespace lumora {

void install_desktop_shortcut_once(const std::filesystem::path&) {}
Result<bool> set_autostart(bool) { return not_yet_available(); }
bool get_autostart_status() { return false; }

}  // namespace lumora
