#include "desktop/accessibility.h"

#include <mutex>

#include "desktop/live_typing.h"

namespace lumora::desktop {

namespace {

// The process whose focused object is a password field; 0 = none.
std::atomic<std::uint32_t> password_pid{0};
// Moves on whenever what the bus said stops counting (a new target window, a new focus), so
// the hook thread can drop a caret without taking the store's lock.
std::atomic<std::uint64_t> caret_generation{1};

struct CaretStore {
  std::mutex mutex;
  std::uint64_t generation = 0;  // 0 = nothing told
  std::uint32_t pid = 0;
  CaretBox box;
};
CaretStore& caret_store() {
  static CaretStore store;
  return store;
}

}  // namespace

void note_accessible_caret(std::uint32_t pid, CaretBox caret) {
  CaretStore& s = caret_store();
  std::lock_guard<std::mutex> l(s.mutex);
  s.generation = caret_generation.load();
  s.pid = pid;
  s.box = caret;
}

void note_accessible_focus(std::uint32_t pid, bool password) {
  forget_accessible_caret();  // the caret of the object before is no longer where the keys go
  if (!password) {
    // Only a focus in the same program ends its password field; another program's focus
    // says nothing about it (the target decides which one counts).
    std::uint32_t expected = pid;
    password_pid.compare_exchange_strong(expected, 0);
    return;
  }
  password_pid.store(pid);
  forget_typed_word();
}

std::optional<CaretBox> accessible_caret() {
  CaretStore& s = caret_store();
  std::lock_guard<std::mutex> l(s.mutex);
  const std::uint32_t target = TARGET_PID.load();
  if (s.generation != caret_generation.load() || target == 0 || s.pid != target) return std::nullopt;
  return s.box;
}

bool typing_into_password_field() {
  const std::uint32_t pid = password_pid.load();
  return pid != 0 && pid == TARGET_PID.load();
}

void forget_accessible_caret() { caret_generation.fetch_add(1); }

}  // namespace lumora::desktop
