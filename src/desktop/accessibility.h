#pragma once
// What the desktop's accessibility bus tells about the text the pupil types into: where its
// caret is on screen and whether it is a password field. The adapter asks on a thread of its
// own and reports here; the hook thread only reads words, and the popup placement reads the
// caret when it places the popup.

#include <atomic>
#include <cstdint>
#include <optional>

namespace lumora::desktop {

// The caret's box in screen pixels (its height is the line's).
struct CaretBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The process that owns the window the pupil types into (0 when it cannot be told); set by
// the input adapter with every key.
inline std::atomic<std::uint32_t> TARGET_PID{0};

// The focused text of process `pid` moved its caret to `caret`.
void note_accessible_caret(std::uint32_t pid, CaretBox caret);
// The keyboard focus moved to an object of process `pid`; `password` when the bus calls it
// a password field. A password field empties the word at once.
void note_accessible_focus(std::uint32_t pid, bool password);
// The caret of the window the pupil types into, when the bus told it since the focus or the
// window last changed.
std::optional<CaretBox> accessible_caret();
// The pupil types into a password field, as far as the bus says. Hook thread: no lock.
bool typing_into_password_field();
// Forgets what the bus said (the target window changed). Takes no lock.
void forget_accessible_caret();

}  // namespace lumora::desktop
