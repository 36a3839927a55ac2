#include "core/blocking_pool.h"

#include <thread>

namespace lumora {

void BlockingPool::submit(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  // Idle workers that have not yet woken count once per queued job: a job never waits
  // behind another while a thread could still be started for it.
  if (jobs_.size() > idle_ && threads_ < max_threads_) {
    ++threads_;
    std::thread([this] { worker(); }).detach();
  }
  cv_.notify_one();
}

void BlockingPool::worker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    ++idle_;
    cv_.wait(lock, [this] { return !jobs_.empty(); });
    --idle_;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();  // jobs catch their own exceptions
    lock.lock();
  }
}

}  // namespace lumora
