#include "updater/check.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "updater/manifest.h"
#include "updater/signature.h"
#include "updater/status.h"
#include "updater/version.h"

namespace lumora::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kSignatureMaxTime{30};
constexpr std::size_t kSignatureMaxBytes = 4096;

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// A fresh hidden name in `dir` that nobody else holds; the file exists and is empty.
std::optional<fs::path> make_temp_file(const fs::path& dir, const std::string& stem) {
  std::string tmpl = (dir / ("." + stem + ".part-XXXXXX")).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return fs::path(tmpl);
}

// Written completely under a temporary name, then renamed into place.
bool write_file_atomically(const fs::path& target, std::string_view content) {
  auto tmp = make_temp_file(target.parent_path(), target.filename().string());
  if (!tmp) return false;
  {
    std::ofstream out(*tmp, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out) {
      remove_quietly(*tmp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(*tmp, target, ec);
  if (ec) remove_quietly(*tmp);
  return !ec;
}

// Download, check the signature, and only then move installer, signature and version text
// into the staging folder. Nothing half-done ever stands under the staged names.
void stage_installer(const UpdaterConfig& config, Fetcher& fetcher, const std::string& link,
                     const fs::path& dir, const std::string& version) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  remove_stale_parts(dir);
  if (!url_allowed(link, config.net)) return;
  auto part = make_temp_file(dir, kInstallerFileName);
  if (!part) return;
  bool staged = false;
  if (fetcher.download_file(link, *part, kInstallerMaxTime, kInstallerMaxBytes)) {
    auto sig_text = fetcher.fetch_text(signature_url(link), kSignatureMaxTime, kSignatureMaxBytes);
    auto sig = sig_text ? decode_signature(sig_text.value()) : std::nullopt;
    if (sig && verify_file_signature(*part, *sig, config.publisher_key)) {
      ::chmod(part->c_str(), 0700);
      // The staged files change only while no installer is being started from them.
      TargetLock files_lock((dir / kInstallerFileName).string());
      if (write_file_atomically(dir / kSignatureFileName, *sig)) {
        fs::rename(*part, dir / kInstallerFileName, ec);
        staged = !ec;
      }
      if (staged) (void)write_file_atomically(dir / kStagedVersionFileName, version);
    }
  }
  if (!staged) remove_quietly(*part);
}

}  // namespace

void remove_stale_parts(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind('.', 0) == 0 && name.find(".part-") != std::string::npos) remove_quietly(e.path());
  }
}

std::string signature_url(std::string_view link) {
  const auto cut = link.find_first_of("?#");
  std::string out(link.substr(0, cut));
  out += ".sig";
  if (cut != std::string_view::npos) out.append(link.substr(cut));
  return out;
}

UpdateStatus check_for_updates(const UpdaterConfig& config, Fetcher& fetcher, const std::optional<fs::path>& exe,
                               const fs::path& app_data_dir, bool seb_detected) {
  auto on_disk = [&] { return get_update_status(app_data_dir, exe); };
  if (seb_detected || !config.feed_url || !url_allowed(*config.feed_url, config.net)) return on_disk();

  Result<std::string> body = Err{""};
  {
    TargetLock feed_lock("feed " + *config.feed_url);
    body = fetcher.fetch_text(*config.feed_url, kFeedMaxTime, kFeedMaxBytes);
  }
  if (!body || body.value().empty()) return on_disk();
  auto manifest = parse_manifest(body.value());
  if (!manifest) return on_disk();

  const bool portable = is_portable_install(exe);
  const std::string& latest = manifest->version;
  const auto link = choose_installer_link(*manifest, portable);

  UpdateStatus result;
  result.current_version = APP_VERSION;
  result.latest_version = latest;
  result.release_notes = manifest->notes;
  result.download_url = link ? link : config.download_page_url;
  result.is_portable = portable;

  if (is_newer(latest, APP_VERSION)) {
    result.update_available = true;
    if (!portable) {
      const fs::path dir = staging_dir(app_data_dir);
      // One download of the installer at a time; starting a staged one need not wait for it.
      TargetLock download_lock("download " + (dir / kInstallerFileName).string());
      const auto staged = staged_update_version(app_data_dir);
      if (staged != latest && link) stage_installer(config, fetcher, *link, dir, latest);
      result.staged_version = staged_update_version(app_data_dir);
      result.ready_to_install = result.staged_version.has_value();
    }
  }
  store_update_status(result);
  return result;
}

}  // namespace lumora::updater
