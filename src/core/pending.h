#pragma once
// The answer of a command whose machine part no adapter provides in this run (a host
// without selection capture, such as the developer tool).

#include "result.h"

namespace lumora {
inline Err not_yet_available() { return Err{"Ikke tilgjengelig ennå"}; }
}  // namespace lumora
