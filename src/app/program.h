#pragma once
// The program on a host: what the host calls once its event loop runs, when a second start
// asks this one to come forward, and when a window's close button is pressed.

#include <functional>

#include "core/call.h"
#include "core/host.h"

namespace lumora {

// Where every call from a page goes; false when the name is no command.
using CallDispatcher = std::function<bool(Call& call)>;

// The setup sequence, then the router; the shared state and the router live until the
// process ends.
CallDispatcher start_program(App& app);

}  // namespace lumora
