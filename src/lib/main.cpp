#include <iostream>

#include "lib/process.h"

// Stand-in entry until the desktop host lands: the windows need the web-view host.
int main() {
  lumora::ignore_sigpipe();
  std::cerr << "Lumora: skrivebordsvertsprogrammet er ikke bygd ennå.\n";
  return 0;
}
