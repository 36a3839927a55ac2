#pragma once
// Temporary answer of command bodies whose subsystem is still being built.

#include "result.h"

namespace lumora {
inline Err not_yet_available() { return Err{"Ikke tilgjengelig ennå"}; }
}  // namespace lumora
