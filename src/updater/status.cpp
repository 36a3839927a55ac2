/*
 * Keeps one process-wide update record behind a mutex and refreshes it from the disk. Readers and
 * writers copy the record under the lock. get_update_status first works out portability and any
 * staged version without the lock, then folds them into the record. A staged installer counts only
 * when its version file holds a plain version newer than APP_VERSION; a readable file that fails
 * that test causes the staging folder to be removed.
 */
#include "updater/status.h"

#include <mutex>
#include <system_error>

#include "core/files.h"
#include "core/paths.h"
#include "core/unicode.h"
#include "updater/version.h"

namespace lumora::updater {

namespace fs = std::filesystem;

namespace {

// The record and its lock live together in a function-local static, so they are built on first use
// with thread-safe initialisation.
struct StatusCell {
  std::mutex mutex;
  UpdateStatus status = initial_update_status();
};

StatusCell& cell() {
  static StatusCell c;
  return c;
}

}  // namespace

fs::path staging_dir(const fs::path& app_data_dir) { return app_data_dir / "updates" / "staged"; }

std::optional<std::string> staged_update_version(const fs::path& app_data_dir) {
  const fs::path dir = staging_dir(app_data_dir);
  // A lone version file or a lone installer answers none and removes nothing. An unreadable or
  // non-UTF-8 version file does the same.
  if (!file_exists(dir / kStagedVersionFileName) || !file_exists(dir / kInstallerFileName)) return std::nullopt;
  const auto read = read_file(dir / kStagedVersionFileName);
  if (!read) return std::nullopt;
  const std::string& text = *read;
  if (!unicode::valid_utf8(text)) return std::nullopt;
  const std::string v(unicode::trim(text));
  // The text names the temporary copy later, so only a plain version text counts.
  if (is_safe_version_text(v) && is_newer(v, APP_VERSION)) return v;
  // Reached for a text that is not plain or not newer, e.g. a staged "1.2.0" while 1.2.0 runs. The
  // whole staging folder goes, and a failed removal is dropped through the error code.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return std::nullopt;
}

bool is_system_install_path(const fs::path& path) {
  // The path is normalised first, so "/usr/../home/x" counts as "/home/x". A root matches itself
  // or itself plus a slash, so "/usrx" is not under "/usr".
  const std::string p = path.lexically_normal().string();
  for (const char* root : {"/opt", "/usr"}) {
    const std::string r = root;
    if (p == r || p.rfind(r + "/", 0) == 0) return true;
  }
  return false;
}

std::optional<fs::path> program_folder(const std::optional<fs::path>& exe) {
  if (!exe || !exe->has_parent_path()) return std::nullopt;
  if (auto installed = paths::install_folder(*exe)) return installed;
  return exe->parent_path();
}

bool is_portable_install(const std::optional<fs::path>& exe) {
  if (!exe || exe->empty()) return false;
  const fs::path folder = exe->parent_path();
  if (folder.empty()) return false;
  const bool marked = file_exists(folder / kPortableMarkerName) || file_exists(folder / "CMakeCache.txt");
  if (!marked) return false;
  // A copy the installer made, or one in a system folder, is never portable.
  return !paths::install_folder(*exe) && !is_system_install_path(folder);
}

UpdateStatus initial_update_status() {
  UpdateStatus s;
  s.current_version = APP_VERSION;
  s.latest_version = APP_VERSION;
  return s;
}

UpdateStatus read_update_status() {
  std::lock_guard<std::mutex> l(cell().mutex);
  return cell().status;
}

void store_update_status(const UpdateStatus& status) {
  std::lock_guard<std::mutex> l(cell().mutex);
  cell().status = status;
}

UpdateStatus note_failed_check(const std::string& reason) {
  std::lock_guard<std::mutex> l(cell().mutex);
  cell().status.release_notes = reason;
  return cell().status;
}

UpdateStatus get_update_status(const fs::path& app_data_dir, const std::optional<fs::path>& exe) {
  // These disk reads, and any removal of the staging folder, happen before the lock is taken. A
  // portable copy never looks at the staging folder.
  const bool portable = is_portable_install(exe);
  const std::optional<std::string> staged = portable ? std::nullopt : staged_update_version(app_data_dir);
  std::lock_guard<std::mutex> l(cell().mutex);
  UpdateStatus& s = cell().status;
  s.is_portable = portable;
  // With nothing staged, the other fields keep their earlier values; only is_portable is
  // refreshed.
  if (staged) {
    s.latest_version = *staged;
    s.staged_version = *staged;
    s.update_available = true;
    s.ready_to_install = true;
  }
  return s;
}

}  // namespace lumora::updater
