// The program's entry: one instance per user, the built-in context, the desktop host and its
// event loop (all in the host's run_program, which never returns).

#include "platform/linux/host/gtk_host.h"

namespace {

// ---- production adapters ----------------------------------------------------------------
// The subsystems' machine adapters (input hook, audio, ...) are registered here, before the
// setup sequence starts their threads.
void install_production_adapters() {}

}  // namespace

int main() {
  lumora::host::ProgramOptions options;
  options.install_adapters = install_production_adapters;
  lumora::host::run_program(options);
}
