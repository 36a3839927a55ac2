#pragma once
// A value behind its own mutex: the shared application state and the state the input hook
// thread shares with commands. A holder that lets an exception escape marks the lock
// broken, since the value may be half-changed; from then on every attempt to lock fails.

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace lumora {

template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T initial) : value_(std::move(initial)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  class Access {
   public:
    Access(Access&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          lock_(std::move(other.lock_)),
          exceptions_(other.exceptions_) {}
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;
    ~Access() {
      if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->broken_.store(true);
    }
    T& operator*() { return owner_->value_; }
    T* operator->() { return &owner_->value_; }

   private:
    friend class Guarded;
    Access(Guarded* owner, std::unique_lock<std::mutex> lock)
        : owner_(owner), lock_(std::move(lock)), exceptions_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // One attempt; empty when another holder has it or the lock is broken. The input hook
  // thread only ever tries once.
  std::optional<Access> try_lock() {
    if (broken_.load()) return std::nullopt;
    std::unique_lock<std::mutex> l(mutex_, std::try_to_lock);
    if (!l.owns_lock() || broken_.load()) return std::nullopt;
    return Access(this, std::move(l));
  }

  // Waits for the lock; empty only when it is broken.
  std::optional<Access> lock() {
    if (broken_.load()) return std::nullopt;
    std::unique_lock<std::mutex> l(mutex_);
    if (broken_.load()) return std::nullopt;
    return Access(this, std::move(l));
  }

  bool broken() const { return broken_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
  T value_{};
};

}  // namespace lumora
