#pragma once
// The one shared application state and its lock. A holder that lets an exception escape
// marks the lock broken for the rest of the process, and every later attempt to lock fails.

#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace lumora {

inline constexpr const char* kLockBrokenText = "Kunne ikke låse tilstand";

struct ExamState {
  std::string guard_pin;
  bool seb_detected = false;
  bool manual_lock = true;
};

struct AppState {
  std::filesystem::path seed_db_path;
  std::filesystem::path piper_dir;
  std::filesystem::path app_data_dir;
  ExamState exam;
};

class SharedState {
 public:
  explicit SharedState(AppState initial) : state_(std::move(initial)) {}
  SharedState(const SharedState&) = delete;
  SharedState& operator=(const SharedState&) = delete;

  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(other.owner_), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {
      other.owner_ = nullptr;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      // Unwinding out of a holder: the state may be half-changed, so nobody gets it again.
      if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->broken_.store(true);
    }
    AppState& operator*() { return owner_->state_; }
    AppState* operator->() { return &owner_->state_; }

   private:
    friend class SharedState;
    Guard(SharedState* owner, std::unique_lock<std::mutex> lock)
        : owner_(owner), lock_(std::move(lock)), exceptions_(std::uncaught_exceptions()) {}
    SharedState* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // Empty when the lock is broken.
  std::optional<Guard> lock() {
    if (broken_.load()) return std::nullopt;
    std::unique_lock<std::mutex> l(mutex_);
    if (broken_.load()) return std::nullopt;
    return Guard(this, std::move(l));
  }

  bool broken() const { return broken_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
  AppState state_;
};

}  // namespace lumora
