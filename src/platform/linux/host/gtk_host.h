#pragma once
// The desktop host on GTK 3 + WebKitGTK 4.1 (X11): web-view windows on one persistent web
// context, the embedded page under the lumora:// scheme, the command bridge, native events,
// the tray icon, and running work on the event loop.

#include <functional>
#include <memory>
#include <string>

#include "core/host.h"
#include "core/call.h"
#include "platform/linux/host/app_context.h"

namespace lumora::host {

struct ProgramOptions {
  const EmbeddedAssets* assets = nullptr;  // the page; embedded_page_assets() when null
  // Sets up the production adapters of the other subsystems before the program starts.
  std::function<void()> install_adapters;
  // The program: started once the event loop runs; gives back where every call goes (false:
  // no such command). Calls that come earlier wait for it.
  std::function<std::function<bool(Call& call)>(App& app)> start;
  // A second start of the program asked this one to come forward.
  std::function<void(App& app)> on_second_instance;
  // A window's close button: true keeps the window open (the program hides it instead).
  std::function<bool(Window& window)> on_close_request;
  // Calls to names the router does not know, before they are rejected (the test harness
  // adds its own); true when the call was answered.
  std::function<bool(App& app, Call& call)> extra_commands;
};

// The program: single instance, context, host, setup, event loop. Never returns.
[[noreturn]] void run_program(const ProgramOptions& options);

}  // namespace lumora::host
