#pragma once
// The guard that keeps two downloads or stagings of the same target from running at once.

#include <string>

namespace lumora::updater {

// Holds the target (a file path or an address) for as long as it lives; a second holder of
// the same target waits until the first is done.
class TargetLock {
 public:
  explicit TargetLock(std::string target);
  ~TargetLock();
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;

 private:
  std::string target_;
};

}  // namespace lumora::updater
