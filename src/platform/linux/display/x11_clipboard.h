#pragma once
// The X11 clipboard and primary selection. X11 pastes lazily: the program that pastes asks
// the selection's owner for the data only when it handles the paste key, so the owner must
// answer for as long as it holds the selection. A thread of its own with its own connection
// does that (TARGETS, UTF8_STRING, STRING, TEXT, and INCR in pieces for large texts) and
// also carries out the reads, one at a time.

#include <cstddef>
#include <memory>
#include <string>

#include "desktop/insertion.h"

namespace lumora::platform::x11 {

class SelectionOwner : public desktop::Clipboard {
 public:
  // Empty when the display cannot be opened. `incr_chunk` is the size above which a text is
  // sent in pieces of that size.
  static std::unique_ptr<SelectionOwner> connect(const char* display_name, std::size_t incr_chunk = 256 * 1024);
  ~SelectionOwner() override;

  Result<std::string> read() override;
  Status write(const std::string& text) override;
  Result<std::string> read_primary() override;
  Status write_primary(const std::string& text) override;

  struct Impl;

 private:
  explicit SelectionOwner(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::platform::x11
