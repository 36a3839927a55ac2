// The program's entry: one instance per user, the built-in context, the desktop host and its
// event loop (all in the host's run_program, which never returns).

#include "desktop/insertion.h"
#include "platform/linux/display/x11_desktop.h"
#include "platform/linux/host/gtk_host.h"
#include "tts/selection.h"

namespace {

// ---- production adapters ----------------------------------------------------------------
// The subsystems' machine adapters (input hook, audio, ...) are registered here, before the
// setup sequence starts their threads.
void install_production_adapters() {
  lumora::platform::x11::install_desktop_ports();
  lumora::tts::set_selection_capture([] { return lumora::Result<std::string>(lumora::desktop::get_selected_text()); });
}

}  // namespace

int main() {
  lumora::host::ProgramOptions options;
  options.install_adapters = install_production_adapters;
  lumora::host::run_program(options);
}
