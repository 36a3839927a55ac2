/*
 * HTTP(S) downloads with libcurl under a NetPolicy, either into a string or into a file. Both
 * public methods fill a Sink and call transfer(), which follows redirects itself with a new curl
 * handle for each hop. Each hop's address is checked again with url_allowed, and all hops share
 * one deadline. write_cb pours each hop's body into the Sink and stops at max_bytes. The sink is
 * reset before each hop, so a redirect's body is thrown away. libcurl's global state is set up
 * once, when the first fetcher is built.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include <curl/curl.h>

#include "net/fetcher.h"

namespace lumora::net {

namespace {

constexpr int kMaxRedirects = 10;
constexpr const char* kNetErrorText = "Kunne ikke laste ned fra oppdateringstjenesten";

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Uses libcurl's own URL parser, so scheme and host are read the way the transfer will read them;
// any parse or lookup failure gives nullopt.
std::optional<UrlParts> split_url(std::string_view url) {
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<UrlParts> out;
  if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      out = UrlParts{scheme, host};
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return out;
}

// Exact text match against the host as libcurl returns it; other loopback forms do not count.
bool is_loopback_host(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a hop's body goes; emptied again when the hop turns out to be a redirect.
struct Sink {
  std::string* text = nullptr;
  std::uintmax_t max_bytes = 0;
  std::uintmax_t written = 0;
  int fd = -1;
  bool failed = false;

  // False when the file cannot be truncated or rewound; transfer then gives up before the hop.
  bool reset() {
    written = 0;
    if (text) text->clear();
    if (fd >= 0) return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
    return true;
  }
};

// libcurl aborts the transfer when the return differs from len, and failed records that the sink
// caused it. Example: max_bytes 100, written 90, a chunk of 20 makes 110, so the transfer fails.
// Partial writes are continued and EINTR is retried.
size_t write_cb(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t len = size * n;
  if (sink->written + len > sink->max_bytes) {
    sink->failed = true;
    return 0;
  }
  sink->written += len;
  if (sink->text) {
    sink->text->append(data, len);
    return len;
  }
  size_t done = 0;
  while (done < len) {
    ssize_t w = ::write(sink->fd, data + done, len - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      sink->failed = true;
      return 0;
    }
    done += static_cast<size_t>(w);
  }
  return len;
}

class CurlFetcher final : public Fetcher {
 public:
  explicit CurlFetcher(NetPolicy policy) : policy_(std::move(policy)) { global_init(); }

  Result<std::string> fetch_text(const std::string& url, std::chrono::seconds max_time,
                                 std::size_t max_bytes) override {
    std::string body;
    Sink sink;
    sink.text = &body;
    sink.max_bytes = max_bytes;
    if (auto st = transfer(url, max_time, sink); !st) return Err{st.error()};
    return body;
  }

  Status download_file(const std::string& url, const std::filesystem::path& dest, std::chrono::seconds max_time,
                       std::uintmax_t max_bytes) override {
    Sink sink;
    sink.max_bytes = max_bytes;
    // O_NOFOLLOW refuses a symlink at dest, O_TRUNC empties an existing file, and 0600 gives a new
    // file only owner access.
    sink.fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (sink.fd < 0) return Err{std::strerror(errno)};
    auto st = transfer(url, max_time, sink);
    // A close error is reported only when the transfer itself succeeded, so it never hides the
    // transfer's own error.
    if (::close(sink.fd) != 0 && st) return Err{std::strerror(errno)};
    return st;
  }

 private:
  Status transfer(const std::string& first_url, std::chrono::seconds max_time, Sink& sink) {
    // One deadline covers every hop, and each hop's curl timeout is the time left, so redirects
    // cannot stretch the limit. Example: max_time 30 s and a first hop taking 12 s leave about
    // 18000 ms for the second hop.
    const auto deadline = std::chrono::steady_clock::now() + max_time;
    std::string url = first_url;
    // hop runs 0..10: the first request plus at most 10 redirects. Leaving the loop means too many
    // redirects.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
      if (!url_allowed(url, policy_)) return Err{"Adressen er ikke tillatt for nedlasting"};
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Err{kNetErrorText};
      if (!sink.reset()) return Err{kNetErrorText};

      CURL* h = curl_easy_init();
      if (!h) return Err{kNetErrorText};
      curl_easy_setopt(h, CURLOPT_URL, url.c_str());
      // curl itself also refuses other protocols, on top of the url_allowed check.
      curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, policy_.allow_loopback ? "http,https" : "https");
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // every hop is checked here instead
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, policy_.low_speed_bytes);
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(policy_.low_speed_time.count()));
      // A body announced as too large is refused before any of it arrives; the sink stops one
      // that grows past the ceiling unannounced.
      curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.max_bytes));
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
      if (policy_.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, policy_.ca_file->c_str());
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_cb);
      curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
      curl_easy_setopt(h, CURLOPT_USERAGENT, "Lumora-oppdatering");

      const CURLcode rc = curl_easy_perform(h);
      long code = 0;
      curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
      std::string next;
      // The Location target is copied out before curl_easy_cleanup, because the pointer belongs to
      // the handle.
      if (rc == CURLE_OK && code >= 300 && code < 400) {
        char* location = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) next = location;
      }
      curl_easy_cleanup(h);

      // A 3xx without Location, or any other status such as 404, ends as the same network error.
      if (rc != CURLE_OK || sink.failed) return Err{kNetErrorText};
      if (code >= 200 && code < 300) return ok_status();
      if (code >= 300 && code < 400 && !next.empty()) {
        url = next;
        continue;
      }
      return Err{kNetErrorText};
    }
    return Err{kNetErrorText};
  }

  NetPolicy policy_;
};

}  // namespace

// A URL that cannot be parsed is refused; http also needs the loopback policy and a loopback host.
bool url_allowed(std::string_view url, const NetPolicy& policy) {
  auto parts = split_url(url);
  if (!parts) return false;
  if (parts->scheme == "https") return true;
  return parts->scheme == "http" && policy.allow_loopback && is_loopback_host(parts->host);
}

std::unique_ptr<Fetcher> make_curl_fetcher(NetPolicy policy) { return std::make_unique<CurlFetcher>(std::move(policy)); }

}  // namespace lumora::net
