#pragma once
// One running copy per user and display: a lock file and a local socket in the user's private
// runtime folder. A later start asks the running copy to bring its main window forward.

#include <functional>

namespace lumora::host {

// True when this process is now the only instance (it keeps the lock for its whole life);
// false when another instance holds it (after asking that one to show its main window) or
// the lock cannot be made.
bool ensure_single_instance();

// Serves the requests of later starts on the GLib main loop; on_show runs on that loop.
void serve_instance_requests(std::function<void()> on_show);

}  // namespace lumora::host
