#pragma once
// Where an installed adapter waits for the subsystem that calls it: set once by the program
// at start (tests set their fakes), read by any thread. Readers get a copy, so a call through
// the port never holds the lock.

#include <mutex>
#include <utility>

namespace lumora {

template <class T>
class PortSlot {
 public:
  void set(T value) {
    std::lock_guard<std::mutex> l(mutex_);
    value_ = std::move(value);
  }
  T get() const {
    std::lock_guard<std::mutex> l(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace lumora
