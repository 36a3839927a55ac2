#include "updater/check.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "core/files.h"
#include "updater/manifest.h"
#include "updater/signature.h"
#include "updater/status.h"
#include "updater/target_lock.h"
#include "updater/texts.h"
#include "updater/version.h"

namespace lumora::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kSignatureMaxTime{30};
constexpr std::size_t kSignatureMaxBytes = 4096;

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

struct StageFailure {
  std::string reason;
  bool link_rejected = true;  // false: the link is fine, only the download failed
};

// Download, check the signature, and only then move installer, signature and version text
// into the staging folder. Nothing half-done ever stands under the staged names.
std::optional<StageFailure> stage_installer(const UpdaterConfig& config, net::Fetcher& fetcher, const std::string& link,
                                            const fs::path& dir, const std::string& version) {
  if (config.publisher_key.empty()) return StageFailure{no_key_text()};
  if (!net::url_allowed(link, config.net)) return StageFailure{link_not_https_text(version)};
  std::error_code ec;
  fs::create_directories(dir, ec);
  remove_stale_parts(dir);
  auto part = make_temp_file(dir, kInstallerFileName);
  if (!part) return StageFailure{staging_failed_text(version), false};
  std::optional<StageFailure> failure;
  bool staged = false;
  if (!fetcher.download_file(link, *part, kInstallerMaxTime, kInstallerMaxBytes)) {
    failure = StageFailure{download_failed_text(version), false};
  } else {
    auto sig_text = fetcher.fetch_text(signature_url(link), kSignatureMaxTime, kSignatureMaxBytes);
    auto sig = sig_text ? decode_signature(sig_text.value()) : std::nullopt;
    if (!sig) {
      failure = StageFailure{signature_missing_text(version)};
    } else if (!verify_update_signature(*part, *sig, version, config.feed_url.value_or(""), config.publisher_key)) {
      failure = StageFailure{rejected_installer_text(version)};
    } else {
      ::chmod(part->c_str(), 0700);
      {
        // The staged files change only while no installer is being started from them.
        TargetLock files_lock((dir / kInstallerFileName).string());
        if (write_file_atomically(dir / kSignatureFileName, *sig)) {
          fs::rename(*part, dir / kInstallerFileName, ec);
          staged = !ec;
        }
        if (staged) (void)write_file_atomically(dir / kStagedVersionFileName, version);
      }
      if (!staged) failure = StageFailure{staging_failed_text(version), false};
    }
  }
  if (!staged) remove_quietly(*part);
  return failure;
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

UpdateStatus check_for_updates(const UpdaterConfig& config, net::Fetcher& fetcher, const std::optional<fs::path>& exe,
                               const fs::path& app_data_dir, bool seb_detected) {
  if (seb_detected) return get_update_status(app_data_dir, exe);
  // A check that could not be made answers the on-disk status with the reason kept for the
  // panel; the download page stands in for any link a rejected feed may have named.
  auto failed = [&](const std::string& reason) {
    UpdateStatus s = get_update_status(app_data_dir, exe);
    s.release_notes = reason;
    s.download_url = config.download_page_url;
    store_update_status(s);
    return s;
  };
  if (!config.feed_url) return failed(no_feed_text());
  const std::string& feed = *config.feed_url;
  if (!net::url_allowed(feed, config.net)) return failed(feed_not_https_text());

  Result<std::string> body = Err{""};
  {
    TargetLock feed_lock("feed " + feed);
    body = fetcher.fetch_text(feed, kFeedMaxTime, kFeedMaxBytes);
  }
  if (!body) return failed(feed_unreachable_text(feed));
  auto manifest = body.value().empty() ? std::nullopt : parse_manifest(body.value());
  if (!manifest) return failed(feed_invalid_text(feed));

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
      std::optional<StageFailure> failure;
      {
        // One download of the installer at a time; starting a staged one need not wait for it.
        TargetLock download_lock("download " + (dir / kInstallerFileName).string());
        const auto staged = staged_update_version(app_data_dir);
        if (staged != latest && link) failure = stage_installer(config, fetcher, *link, dir, latest);
        result.staged_version = staged_update_version(app_data_dir);
      }
      result.ready_to_install = result.staged_version.has_value();
      if (failure) {
        result.release_notes = failure->reason;
        if (failure->link_rejected) result.download_url = config.download_page_url;
      }
    }
  }
  store_update_status(result);
  return result;
}

}  // namespace lumora::updater
