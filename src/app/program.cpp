#include "app/program.h"

#include "app/router.h"
#include "app/setup.h"

namespace lumora {

CallDispatcher start_program(App& app) {
  // Like the shared state, these live until the process ends: detached workers use them.
  auto* live = new SubsystemState();
  SharedState& state = setup_app(app, *live, default_setup_steps());
  auto* pool = new BlockingPool();
  auto* router = new Router(app, state, *live, *pool);
  return [router](Call& call) { return router->dispatch_command(call); };
}

}  // namespace lumora
