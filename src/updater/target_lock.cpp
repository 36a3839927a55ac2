/*
 * Lets only one holder work on a given target at a time, using a process-wide set of held names.
 * The constructor waits until its name is absent, then adds it. The destructor removes the name
 * and wakes every waiter to recheck.
 */
#include <condition_variable>
#include <mutex>
#include <set>

#include "updater/target_lock.h"

namespace lumora::updater {

namespace {

std::mutex g_targets_mutex;
std::condition_variable g_targets_cv;
std::set<std::string>* g_targets = new std::set<std::string>();  // never destroyed

}  // namespace

TargetLock::TargetLock(std::string target) : target_(std::move(target)) {
  std::unique_lock<std::mutex> l(g_targets_mutex);
  g_targets_cv.wait(l, [&] { return g_targets->count(target_) == 0; });
  g_targets->insert(target_);
}

TargetLock::~TargetLock() {
  {
    std::lock_guard<std::mutex> l(g_targets_mutex);
    g_targets->erase(target_);
  }
  g_targets_cv.notify_all();
}

}  // namespace lumora::updater
