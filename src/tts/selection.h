#pragma once
// Where the selected text of the active program comes from. The desktop integration installs
// the real capture; until then reading the selection answers an error.

#include <functional>
#include <string>

#include "core/result.h"

namespace lumora::tts {

// Runs on a blocking worker; an error (or an exception) is a failed capture.
using SelectionCapture = std::function<Result<std::string>()>;

void set_selection_capture(SelectionCapture capture);
Result<std::string> capture_selection();

}  // namespace lumora::tts
