/*
 * Applies a staged update. Nothing happens for a portable install or when no version is staged. If
 * a temp folder is given, the staged installer is copied there and the staging folder is cleared.
 * The Ed25519 signature is then checked over the exact file that will run, bound to the staged
 * version and the feed, and only a file that passes is started. Starts are tried plainly, then
 * through pkexec, then directly with one joined argument; installs in a system folder skip the
 * plain start. The staging lock is held from before the version is read until the end, so a check
 * cannot swap the installer in between.
 */
#include "updater/apply.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/files.h"
#include "core/process.h"
#include "updater/signature.h"
#include "updater/status.h"
#include "updater/target_lock.h"
#include "updater/texts.h"

namespace lumora::updater {

namespace fs = std::filesystem;

namespace {

// Copies under a name created exclusively (an old file of that name is replaced), executable
// by its owner only. False leaves nothing behind.
bool copy_exclusively(const fs::path& from, const fs::path& to) {
  // If the source cannot be opened, the function returns before `to` is touched.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  ::unlink(to.c_str());
  // O_EXCL together with O_NOFOLLOW makes creation fail rather than write through a file or
  // symlink that reappeared after the unlink.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[1 << 16];
  while (ok) {
    ssize_t got = ::read(in, buf, sizeof buf);
    // An interrupted read is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Zero bytes means end of file and success; a negative count is a read error.
      ok = got == 0;
      break;
    }
    // A write may take only part of the chunk, so it repeats and advances `done` until all `got`
    // bytes are out.
    for (ssize_t done = 0; done < got;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(got - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
  }
  ::close(in);
  // An error reported when the copy is closed also fails it.
  if (::close(out) != 0) ok = false;
  // On any failure the partial copy is removed, so `to` never holds a truncated installer.
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// Both kinds of start go detached through the system process runner.
class SystemLauncher final : public InstallerLauncher {
 public:
  bool shell_launch(const fs::path& file, const std::vector<std::string>& params, bool elevated) override {
    ProcessSpec desc;
    // An elevated start makes the argv pkexec, file, params...
    if (elevated) desc.argv.push_back("pkexec");
    desc.argv.push_back(file.string());
    desc.argv.insert(desc.argv.end(), params.begin(), params.end());
    return system_process_runner().start_detached(desc).ok();
  }
  Status start_direct(const fs::path& file, const std::string& param_text) override {
    ProcessSpec desc;
    // The whole parameter text is one argv entry, for example {file, "--silent
    // --target=/opt/lumora"}.
    desc.argv = {file.string(), param_text};
    auto started = system_process_runner().start_detached(desc);
    if (!started) return Err{started.error()};
    return ok_status();
  }
};

}  // namespace

// A function-local static, so there is one launcher for the whole process.
InstallerLauncher& system_installer_launcher() {
  static SystemLauncher launcher;
  return launcher;
}

std::vector<std::string> installer_parameters(const std::optional<fs::path>& exe) {
  const auto folder = program_folder(exe);
  // When the folder is unknown, only the silent flag is passed.
  if (!folder) return {"--silent"};
  std::string text = folder->string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return {"--silent", "--target=" + text};
}

// Returns false, not an error, when the install is portable, nothing is staged, or the signature
// fails. It returns an error when the staged file is missing or every start fails.
Result<bool> apply_staged_update(const UpdaterConfig& config, InstallerLauncher& launcher,
                                 const std::optional<fs::path>& exe, const fs::path& app_data_dir,
                                 const std::optional<fs::path>& temp_dir) {
  if (is_portable_install(exe)) return false;
  const fs::path dir = staging_dir(app_data_dir);
  const fs::path staged = dir / kInstallerFileName;
  // A check moving a new installer into place and this start never overlap.
  TargetLock files_lock(staged.string());
  const auto version = staged_update_version(app_data_dir);
  if (!version) return false;
  std::error_code ec;
  if (!fs::exists(staged, ec)) return Err{kInstallerMissingText};

  // Read before the staging folder goes; a missing signature fails the check below.
  const std::string signature = read_file(dir / kSignatureFileName).value_or("");

  // Without a temp dir, or when the copy fails, the staged file is launched in place and the
  // staging folder stays for a later attempt.
  fs::path launch = staged;
  if (temp_dir) {
    const fs::path copy = *temp_dir / ("Lumora-Setup-" + *version + ".run");
    // The staging files are removed only after a complete copy exists.
    if (copy_exclusively(staged, copy)) {
      launch = copy;
      remove_quietly(dir / kStagedVersionFileName);
      remove_quietly(staged);
      remove_quietly(dir / kSignatureFileName);
      fs::remove_all(dir, ec);
    }
  }

  // The exact file that is started must carry the publisher's signature for this version
  // from this feed.
  const std::optional<std::string> sig = decode_signature(signature);
  // The check runs on `launch`, so the hash covers the copy if one was made. A missing feed URL
  // also fails.
  if (!sig || !config.feed_url ||
      !verify_update_signature(launch, *sig, *version, *config.feed_url, config.publisher_key)) {
    // A rejected file is deleted and the failure is recorded for the status panel.
    remove_quietly(launch);
    note_failed_check(rejected_installer_text(*version));
    return false;
  }

  const auto params = installer_parameters(exe);
  // The parameters are joined with single spaces: {"--silent", "--target=/opt/x"} gives "--silent
  // --target=/opt/x".
  std::string param_text;
  for (const auto& p : params) {
    if (!param_text.empty()) param_text += ' ';
    param_text += p;
  }
  const auto folder = program_folder(exe);
  const bool system_folder = folder && is_system_install_path(*folder);
  // A system folder goes straight to an elevated start; any other folder tries a plain start
  // first, then an elevated one.
  if (system_folder) {
    if (launcher.shell_launch(launch, params, true)) return true;
  } else {
    if (launcher.shell_launch(launch, params, false)) return true;
    if (launcher.shell_launch(launch, params, true)) return true;
  }
  // A direct start is the last resort, and its failure is the only start error returned.
  if (!launcher.start_direct(launch, param_text)) return Err{kInstallerStartFailedText};
  return true;
}

}  // namespace lumora::updater
