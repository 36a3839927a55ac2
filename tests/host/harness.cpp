// The real desktop host with a probe page instead of the program's page. The probe drives
// the bridge and reports what it saw through "__report"; the integration test reads those
// lines from standard output and triggers tray items through the real tray.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/program.h"
#include "app/windows.h"
#include "platform/linux/host/gtk_host.h"

namespace lumora::host {
const EmbeddedAssets& probe_page_assets();
}

int main() {
  using namespace lumora;
  host::ProgramOptions options;
  options.assets = &host::probe_page_assets();
  options.start = start_program;
  options.on_second_instance = show_main_window;
  options.on_close_request = hide_main_window_on_close;
  options.extra_commands = [](App&, Call& call) {
    auto args = nlohmann::json::parse(call.args_json, nullptr, false);
    if (call.name == "__report") {
      const std::string line = args.is_object() ? args.value("line", "") : "";
      std::printf("REPORT %s %s\n", call.window ? call.window->label().c_str() : "?", line.c_str());
      std::fflush(stdout);
    } else if (call.name == "__show") {
      if (call.window) (void)call.window->show();
    } else {
      return false;
    }
    call.respond(Answer::success("null"));
    return true;
  };
  host::run_program(options);
}
