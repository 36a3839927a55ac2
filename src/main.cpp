// The program's entry and the one place that names both the program and the Linux adapters:
// every adapter is installed here, before the program's setup starts the threads that use
// them. The host then runs one instance per user, the built-in context and its event loop,
// and starts the program (run_program never returns).

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/windows.h"
#include "desktop/insertion.h"
#include "platform/linux/accessibility/atspi_watch.h"
#include "platform/linux/audio/sdl_recorder.h"
#include "platform/linux/audio/sdl_wave_device.h"
#include "platform/linux/display/x11_desktop.h"
#include "platform/linux/host/gtk_host.h"
#include "platform/linux/input/install.h"
#include "platform/linux/input/x11_keyboard_watch.h"
#include "stt/paste.h"
#include "tts/selection.h"

namespace {

void install_production_adapters() {
  // Keys and clicks in other programs, through the X11 RECORD extension; the popup's keys
  // held from the other program while they choose and accept, and the window typed into
  // watched for its end.
  lumora::platform::x11::install_input_observer();
  lumora::platform::x11::install_keyboard_watch();
  // The caret's place and password fields, from the accessibility bus where it runs.
  lumora::platform::atspi::install_accessibility_watch();
  // Speech plays through the SDL sound device; dictation records through its microphone.
  lumora::linux_audio::install_sdl_wave_device();
  lumora::linux_audio::install_sdl_recorder();
  // Words go into other programs with XTEST keys and the X11 clipboard; the selected text
  // comes from the primary selection or the copy key.
  lumora::platform::x11::install_desktop_ports();
  lumora::tts::set_selection_capture([] { return lumora::Result<std::string>(lumora::desktop::get_selected_text()); });
  // A finished dictation is pasted into the program that had the focus, the same way.
  lumora::stt::set_dictation_paster([](const std::string& text) { (void)lumora::desktop::paste_word(text, 0); });
}

}  // namespace

int main(int argc, char** argv) {
  const lumora::CommandLineAnswer cl = lumora::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.run) {
    std::fputs(cl.out.c_str(), stdout);
    std::fputs(cl.err.c_str(), stderr);
    return cl.exit_code;
  }
  lumora::host::ProgramOptions options;
  options.install_adapters = install_production_adapters;
  options.start = lumora::start_program;
  options.on_second_instance = lumora::show_main_window;
  options.on_close_request = lumora::hide_main_window_on_close;
  lumora::host::run_program(options);
}
