#pragma once
// Follows the desktop's accessibility bus (AT-SPI) on a thread and a main context of its
// own: which object has the keyboard focus, whether it is a password field, and where the
// caret of the text being typed into is on screen. Every question to a program has a short
// timeout; a program that does not answer leaves the caret to the fallbacks (the window
// typed into, the pointer).

namespace lumora::platform::atspi {

// Starts the thread when the bus can be found (AT_SPI_BUS_ADDRESS, or the session bus's
// org.a11y.Bus); without it nothing happens.
void install_accessibility_watch();

}  // namespace lumora::platform::atspi
