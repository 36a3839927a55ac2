#pragma once
// The scripts that give the page its bridge to the program, injected at document start into
// the top frame of the program's own origin only.

#include <string>
#include <string_view>

namespace lumora::host {

// The isolated script world that holds the message handler; the page cannot see it.
inline constexpr const char* kBridgeWorld = "lumora-bridge";
inline constexpr const char* kBridgeHandler = "lumora";

// The page's world: the frozen window.__LUMORA_BRIDGE__ with invoke, listen, windowLabel.
std::string bridge_page_script(std::string_view window_label);
// The bridge world: relays calls to the handler and native events to the page.
const char* bridge_relay_script();

}  // namespace lumora::host
