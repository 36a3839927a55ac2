/*
 * Stands in for the network fetcher in updater tests. Both calls look the address up in `bodies`
 * and log the address and time limit under `mutex`, and downloads also log the destination and
 * byte ceiling. A known address gives its body as text or writes it to the destination. An unknown
 * one fails with "404", and a download then leaves a partial file behind. `download_delay` and the
 * `before_download` hook run before the lock is taken, so a test can hold a call open or act in
 * the middle of a transfer.
 */
#pragma once
// Answers from a table of addresses and records what was asked.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "net/fetcher.h"

namespace lumora::test {

class FakeFetcher : public net::Fetcher {
 public:
  // The unnamed size limit is ignored, so a body of any length comes back whole.
  Result<std::string> fetch_text(const std::string& url, std::chrono::seconds max_time, std::size_t) override {
    std::lock_guard<std::mutex> l(mutex);
    requests.push_back(url);
    times.push_back(max_time);
    auto it = bodies.find(url);
    if (it == bodies.end()) return Err{"404"};
    return it->second;
  }
  Status download_file(const std::string& url, const std::filesystem::path& dest, std::chrono::seconds max_time,
                       std::uintmax_t max_bytes) override {
    std::this_thread::sleep_for(download_delay);  // outside the lock, so callers could overlap
    if (before_download) before_download();
    std::lock_guard<std::mutex> l(mutex);
    requests.push_back(url);
    times.push_back(max_time);
    download_targets.push_back(dest);
    download_ceilings.push_back(max_bytes);
    auto it = bodies.find(url);
    if (it == bodies.end()) {
      write_file(dest, "half");  // an interrupted transfer leaves a part behind
      return Err{"404"};
    }
    write_file(dest, it->second);
    return ok_status();
  }

  std::chrono::milliseconds download_delay{0};
  std::function<void()> before_download;
  std::mutex mutex;
  std::map<std::string, std::string> bodies;
  std::vector<std::string> requests;
  std::vector<std::chrono::seconds> times;
  std::vector<std::filesystem::path> download_targets;
  std::vector<std::uintmax_t> download_ceilings;
};

}  // namespace lumora::test
