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
#include "core/host.h"

namespace lumora {

struct Answer {
  bool ok = false;
  // Success: the result as JSON text. Failure: the error as a JSON string.
  std::string json;
  static Answer success(std::string json_text) { return {true, std::move(json_text)}; }
  static Answer failure(std::string_view text);
};

struct Call {
  std::string name;
  std::string args_json;        // the JSON text of the arguments
  bool bytes_payload = false;   // the arguments came as raw bytes instead of JSON
  std::shared_ptr<Window> window;  // the calling window
  std::function<void(Answer)> respond;  // called exactly once (never for a call that ends the process)
};

struct CommandInfo {
  std::string_view name;
  bool async;
};

// All commands, in the order of the command table.
const std::vector<CommandInfo>& command_list();

// The host's rejection of a name that is no command.
std::string command_not_found_text(std::string_view name);

class Router {
 public:
  Router(App& app, SharedState& state, BlockingPool& pool) : app_(app), state_(state), pool_(pool) {}
  // False when the name is no command; the host then rejects the call itself. Returns at
  // once; the answer comes from the thread that ran the body.
  bool dispatch_command(Call call);

 private:
  App& app_;
  SharedState& state_;
  BlockingPool& pool_;
  // One worker: jobs run in the order they were queued. Its thread is detached and may
  // still be waiting when the router goes, so the queue lives as long as the process.
  BlockingPool& command_thread_ = *new BlockingPool(1);
};

}  // namespace lumora
