#pragma once
// A call from a page and its one answer: what the host hands the program and gets back.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/host.h"

namespace lumora {

struct Answer {
  bool ok = false;
  // Success: the result as JSON text. Failure: the error as a JSON string.
  std::string json;
  static Answer success(std::string json_text) { return {true, std::move(json_text)}; }
  static Answer failure(std::string_view text);
};

struct Call {
  std::string name;
  std::string args_json;        // the JSON text of the arguments
  bool bytes_payload = false;   // the arguments came as raw bytes instead of JSON
  std::shared_ptr<Window> window;  // the calling window
  std::function<void(Answer)> respond;  // called exactly once (never for a call that ends the process)
};

// The host's rejection of a name that is no command.
std::string command_not_found_text(std::string_view name);

}  // namespace lumora
