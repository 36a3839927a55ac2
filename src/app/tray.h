#pragma once
// The tray icon, its menu and the native events it sends to the main window's page.

#include <memory>
#include <string>

#include "core/host.h"
#include "core/result.h"
#include "app/subsystem_state.h"

namespace lumora {

inline constexpr const char* kTrayId = "main-tray";

// The toggle_typing item, set once when the tray is made; empty without a tray.
std::shared_ptr<MenuItem> toggle_typing_menu_item();

// The tray's menu in display order, with the live-typing item for this state.
std::vector<MenuEntry> tray_menu(bool live_typing_enabled);
std::string tray_tooltip(bool live_typing_enabled);
std::string toggle_typing_text(bool live_typing_enabled);

// `live` must outlive the tray.
Status build_tray(App& app, SubsystemState& live);
// Tooltip and menu text for the live-typing switch.
void update_tray_live_typing(App& app, bool enabled);
// What a click on a tray menu item does (on the event-loop thread).
void on_tray_menu_event(App& app, SubsystemState& live, const std::string& id);

}  // namespace lumora
