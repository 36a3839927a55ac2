#pragma once
// Worker threads for the slow work of asynchronous commands. Idle workers are reused; a new
// one starts when all are busy, up to a cap, beyond which jobs wait in the queue.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace lumora {

class BlockingPool {
 public:
  explicit BlockingPool(std::size_t max_threads = 32) : max_threads_(max_threads) {}
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;
  // Workers are detached; the pool must outlive them (the program keeps it for its lifetime).
  void submit(std::function<void()> job);

 private:
  void worker();
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  std::size_t max_threads_;
};

}  // namespace lumora
