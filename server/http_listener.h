#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/proxy_api.h"
#include "server/server_options.h"

namespace voltaro::server {

// Limits that keep one client from holding the server: the largest body taken, and how long a
// connection may take to send its request or take the answer.
struct HttpLimits {
  size_t maxBodyBytes = 4 * 1024 * 1024;
  std::chrono::seconds readTimeout{10};
  std::chrono::seconds writeTimeout{10};
  // How long an idle connection stays open for its next request; it also bounds how long a
  // stop waits for open connections.
  std::chrono::seconds keepAlive{1};
};

// HTTP, or HTTPS when given a certificate and key, in front of the API, from a small pool of
// threads. A body above the limit gets 413, a request HTTP cannot read gets 400; both with a
// JSON "error". Each request leaves one line in the log: method, path and status, never a
// header or a body. The client address handed to the API is the peer's, or the one a trusted
// reverse proxy forwarded.
class HttpListener {
 public:
  using LogLine = std::function<void(const std::string&)>;

  // Throws std::runtime_error when the certificate or key cannot be read.
  HttpListener(ProxyApi& api, HttpLimits limits, const std::optional<TlsFiles>& tls,
               std::vector<std::string> trustedProxies, LogLine log);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // Binds to host and port (0: a free one); the port bound, or none when binding failed.
  std::optional<int> bind(const std::string& host, int port);
  // Serves until stop(); returns false when serving failed. Returns at once after a stop that
  // came first.
  bool serve();
  // May be called from any thread, also before or while serve() begins.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voltaro::server
