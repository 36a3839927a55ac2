#pragma once
// The small file that carries the windows' state across an update restart: the update
// supervisor writes it, the program's setup reads and deletes it.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/result.h"

namespace lumora {

struct AutoRestartState {
  bool was_hidden = false;
  bool was_minimized = false;
  bool was_micro = false;
};

inline std::filesystem::path auto_restart_state_path(const std::filesystem::path& folder) {
  return folder / "auto_restart_state.json";
}

// One line, no spaces, no line end: {"was_hidden":B,"was_minimized":B,"was_micro":B}
inline std::string auto_restart_state_text(const AutoRestartState& s) {
  auto b = [](bool v) { return v ? "true" : "false"; };
  return std::string("{\"was_hidden\":") + b(s.was_hidden) + ",\"was_minimized\":" + b(s.was_minimized) +
         ",\"was_micro\":" + b(s.was_micro) + "}";
}

// Written under a temporary name and renamed, so a reader never sees half a file.
inline Status write_auto_restart_state(const std::filesystem::path& folder, const AutoRestartState& s) {
  const std::filesystem::path target = auto_restart_state_path(folder);
  std::string tmpl = (folder / ".auto_restart_state.json.part-XXXXXX").string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return Err{"Kunne ikke skrive omstartstilstanden"};
  ::close(fd);
  {
    std::ofstream out(tmpl, std::ios::binary | std::ios::trunc);
    out << auto_restart_state_text(s);
    out.flush();
    if (!out) {
      ::unlink(tmpl.c_str());
      return Err{"Kunne ikke skrive omstartstilstanden"};
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmpl, target, ec);
  if (ec) {
    ::unlink(tmpl.c_str());
    return Err{"Kunne ikke skrive omstartstilstanden"};
  }
  return ok_status();
}

inline void remove_auto_restart_state(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove(auto_restart_state_path(folder), ec);
}

}  // namespace lumora
