#include "app/program.h"

#include "app/router.h"
#include "app/setup.h"

namespace lumora {

CallDispatcher start_program(App& app) {
  SharedState& state = setup_app(app, default_setup_steps());
  auto* pool = new BlockingPool();  // detached workers use it until the process ends
  auto* router = new Router(app, state, *pool);
  return [router](Call& call) { return router->dispatch_command(call); };
}

}  // namespace lumora
