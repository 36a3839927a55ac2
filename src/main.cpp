// The program's entry and the one place that names both the program and the Linux adapters:
// every adapter is installed here, before the setup sequence starts the threads that use
// them. Then one instance per user, the built-in context, the desktop host and its event
// loop (all in the host's run_program, which never returns).

#include "platform/linux/audio/sdl_wave_device.h"
#include "platform/linux/host/gtk_host.h"
#include "platform/linux/input/install.h"

namespace {

void install_production_adapters() {
  // Keys and clicks in other programs, through the X11 RECORD extension.
  lumora::platform::x11::install_input_observer();
  // Speech plays through the SDL sound device.
  lumora::linux_audio::install_sdl_wave_device();
}

}  // namespace

int main() {
  lumora::host::ProgramOptions options;
  options.install_adapters = install_production_adapters;
  lumora::host::run_program(options);
}
