// The program's entry and the one place that names both the program and the Linux adapters:
// every adapter is installed here, before the program's setup starts the threads that use
// them. The host then runs one instance per user, the built-in context and its event loop,
// and starts the program (run_program never returns).

#include "app/program.h"
#include "app/windows.h"
#include "desktop/insertion.h"
#include "platform/linux/audio/sdl_wave_device.h"
#include "platform/linux/display/x11_desktop.h"
#include "platform/linux/host/gtk_host.h"
#include "platform/linux/input/install.h"
#include "tts/selection.h"

namespace {

void install_production_adapters() {
  // Keys and clicks in other programs, through the X11 RECORD extension.
  lumora::platform::x11::install_input_observer();
  // Speech plays through the SDL sound device.
  lumora::linux_audio::install_sdl_wave_device();
  // Words go into other programs with XTEST keys and the X11 clipboard; the selected text
  // comes from the primary selection or the copy key.
  lumora::platform::x11::install_desktop_ports();
  lumora::tts::set_selection_capture([] { return lumora::Result<std::string>(lumora::desktop::get_selected_text()); });
}

}  // namespace

int main() {
  lumora::host::ProgramOptions options;
  options.install_adapters = install_production_adapters;
  options.start = lumora::start_program;
  options.on_second_instance = lumora::show_main_window;
  options.on_close_request = lumora::hide_main_window_on_close;
  lumora::host::run_program(options);
}
