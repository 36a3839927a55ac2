#pragma once
// The command router: matches a call's name against the program's commands, reads the
// arguments, takes the shared state where the command needs it, runs the body and answers
// once. No body runs on the calling (event-loop) thread, so the windows never wait for a
// command: the commands the table marks synchronous run one after another, in arrival
// order, on the router's command thread; the asynchronous ones run on the blocking pool.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/blocking_pool.h"
#include "core/call.h"
#include "core/host.h"
#include "app/subsystem_state.h"

namespace lumora {

struct CommandInfo {
  std::string_view name;
  bool async;
};

// All commands, in the order of the command table.
const std::vector<CommandInfo>& command_list();

class Router {
 public:
  // `live` and the pool must outlive every command the router started.
  Router(App& app, SharedState& state, SubsystemState& live, BlockingPool& pool)
      : app_(app), state_(state), live_(live), pool_(pool) {}
  // False when the name is no command; the host then rejects the call itself. Returns at
  // once; the answer comes from the thread that ran the body.
  bool dispatch_command(Call call);

 private:
  App& app_;
  SharedState& state_;
  SubsystemState& live_;
  BlockingPool& pool_;
  // One worker: jobs run in the order they were queued. Its thread is detached and may
  // still be waiting when the router goes, so the queue lives as long as the process.
  BlockingPool& command_thread_ = *new BlockingPool(1);
};

}  // namespace lumora
