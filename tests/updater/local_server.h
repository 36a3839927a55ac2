#pragma once
// A local https (or plain http) host for the suites that download: serves one folder on the
// loopback address, on a port it picks itself, with a certificate made at test time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/process.h"
#include "test_support.h"

namespace lumora::test {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1 and localhost; answers "" or openssl's complaint.
inline std::string make_loopback_certificate(const fs::path& cert, const fs::path& key) {
  ProcessSpec desc;
  desc.argv = {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
               "-keyout", key.string(), "-out", cert.string(), "-days", "2", "-subj",
               "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"};
  desc.capture_stderr = true;
  auto made = system_process_runner().run(desc);
  if (!made) return made.error();
  return made.value().success() ? "" : made.value().err + " ";
}

class LocalServer {
 public:
  LocalServer(const fs::path& root, const std::string& scheme, const fs::path& cert, const fs::path& key,
              const fs::path& work)
      : scheme_(scheme), port_file_(work / (scheme + ".port")) {
    // The system's interpreter starts fastest; version managers put slow wrappers first on PATH.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    ProcessSpec desc;
    desc.argv = {python, LUMORA_TEST_HTTPS_SERVER, root.string(), scheme, port_file_.string(), cert.string(),
                 key.string()};
    auto pid = system_process_runner().start_detached(desc);
    if (pid) pid_ = pid.value();
  }
  // Waits until the server has told its port.
  bool ready() {
    for (int i = 0; pid_ > 0 && base_.empty() && i < 500; ++i) {
      if (auto port = read_file(port_file_)) base_ = scheme_ + "://127.0.0.1:" + *port;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !base_.empty();
  }
  ~LocalServer() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  const std::string& base() const { return base_; }

 private:
  std::string scheme_;
  fs::path port_file_;
  int pid_ = -1;
  std::string base_;
};

// A whole https site for a suite: a folder `www` served on the loopback address with a
// certificate made for it; the suite trusts `ca_file()`.
class HttpsSite {
 public:
  HttpsSite() {
    cert_error_ = make_loopback_certificate(work_.path() / "cert.pem", work_.path() / "key.pem");
    fs::create_directories(www());
    if (cert_error_.empty()) {
      server_ = std::make_unique<LocalServer>(www(), "https", ca_file(), work_.path() / "key.pem", work_.path());
    }
  }
  // "" once the server answers, else what went wrong.
  std::string start() {
    if (!cert_error_.empty()) return cert_error_;
    return server_->ready() ? "" : "the https server did not start";
  }
  fs::path www() const { return work_.path() / "www"; }
  fs::path ca_file() const { return work_.path() / "cert.pem"; }
  const std::string& base() const { return server_->base(); }

 private:
  TempDir work_;
  std::string cert_error_;
  std::unique_ptr<LocalServer> server_;
};

// A host that takes connections and never answers, so a download stays in progress until
// the test hangs up.
class SilentHost {
 public:
  SilentHost() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentHost() {
    hang_up();
    ::close(fd_);
  }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // True when a client connected within `ms`.
  bool connection(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return false;
    clients_.push_back(c);
    return true;
  }
  void hang_up() {
    for (int c : clients_) ::close(c);
    clients_.clear();
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

}  // namespace lumora::test
