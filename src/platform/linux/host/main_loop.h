#pragma once
// The event-loop thread, the only one that may touch GTK and WebKit, and running work there
// from any other thread.

#include <future>
#include <memory>
#include <thread>

#include "core/host.h"

namespace lumora::host {

// Set once by run_program, before the loop starts.
inline std::thread::id g_main_thread;

inline bool on_main_thread() { return std::this_thread::get_id() == g_main_thread; }

// Runs fn on the event-loop thread and waits for its result when called from elsewhere.
template <class Fn>
auto on_main(App& app, Fn fn) -> decltype(fn()) {
  if (on_main_thread()) return fn();
  auto task = std::make_shared<std::packaged_task<decltype(fn())()>>(std::move(fn));
  auto result = task->get_future();
  app.run_on_main([task] { (*task)(); });
  return result.get();
}

}  // namespace lumora::host
