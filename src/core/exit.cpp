/*
 * Ends the process at once after flushing all standard streams.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/host.h"

namespace lumora {

void exit_now(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace lumora
