#include "server/http_listener.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <thread>

#include "server/client_address.h"

namespace voltaro::server {
namespace {

constexpr size_t kWorkerThreads = 4;

// The text the server gives for a status it answers without the API.
std::string statusText(int status) {
  switch (status) {
    case 400:
      return "Die Anfrage ist ungültig.";
    case 413:
      return "Die Anfrage ist zu groß.";
    case 500:
      return "Interner Fehler des Servers.";
    default:
      return "Die Anfrage wurde abgelehnt (HTTP " + std::to_string(status) + ").";
  }
}

void sendJson(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(jsonText(body), "application/json; charset=utf-8");
}

// A body announced larger than the limit, known from the headers alone.
bool announcesTooMuch(const httplib::Request& req, size_t maxBodyBytes) {
  const std::string length = req.get_header_value("Content-Length");
  size_t announced = 0;
  const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), announced);
  return ec == std::errc::result_out_of_range || (ec == std::errc() && announced > maxBodyBytes);
}

std::unique_ptr<httplib::Server> serverFor(const std::optional<TlsFiles>& tls) {
  if (!tls) return std::make_unique<httplib::Server>();
  auto https = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
  if (!https->is_valid()) {
    throw std::runtime_error("TLS certificate " + tls->certificate + " or key " + tls->key +
                             " cannot be read or do not match");
  }
  return https;
}

}  // namespace

struct HttpListener::Impl {
  Impl(ProxyApi& a, std::unique_ptr<httplib::Server> h, std::vector<std::string> t, LogLine l)
      : api(a), http(std::move(h)), trustedProxies(std::move(t)), log(std::move(l)) {}

  ProxyApi& api;
  std::unique_ptr<httplib::Server> http;
  // A stop may come before serve() has begun, or before its loop runs, when a single stop of
  // the HTTP library would be lost; these two let stop() and serve() meet either way.
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> serving{false};
  std::vector<std::string> trustedProxies;
  LogLine log;

  void handle(const httplib::Request& req, httplib::Response& res) {
    const ApiRequest request{
        req.method, req.target, [&req](const char* name) { return req.get_header_value(name); },
        req.body,
        clientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), trustedProxies)};
    const ApiReply reply = api.answer(request);
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.body) {
      sendJson(res, reply.status, *reply.body);
    } else {
      res.status = reply.status;
    }
  }
};

HttpListener::HttpListener(ProxyApi& api, HttpLimits limits, const std::optional<TlsFiles>& tls,
                           std::vector<std::string> trustedProxies, LogLine log)
    : impl_(
          std::make_unique<Impl>(api, serverFor(tls), std::move(trustedProxies), std::move(log))) {
  httplib::Server& http = *impl_->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  http.set_payload_max_length(limits.maxBodyBytes);
  // Refused before the body is read, and the connection closed: nobody waits for bytes that
  // will be thrown away.
  http.set_pre_routing_handler(
      [max = limits.maxBodyBytes](const httplib::Request& req, httplib::Response& res) {
        if (!announcesTooMuch(req, max)) return httplib::Server::HandlerResponse::Unhandled;
        sendJson(res, 413, Json{{"error", statusText(413)}});
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
      });
  http.set_read_timeout(limits.readTimeout);
  http.set_write_timeout(limits.writeTimeout);
  http.set_keep_alive_timeout(limits.keepAlive.count());
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    impl_->handle(req, res);
  };
  http.Get(".*", handler);
  http.Post(".*", handler);
  http.Put(".*", handler);
  http.Patch(".*", handler);
  http.Delete(".*", handler);
  // Refusals of the HTTP layer itself (too large, unreadable, unknown method) carry an "error"
  // like every other answer.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) sendJson(res, res.status, Json{{"error", statusText(res.status)}});
  });
  http.set_exception_handler(
      [this](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          impl_->log(std::string("request failed: ") + e.what());
        } catch (...) {
          impl_->log("request failed");
        }
        sendJson(res, 500, Json{{"error", statusText(500)}});
      });
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    impl_->log(req.method + " " + req.path + " " + std::to_string(res.status));
  });
}

HttpListener::~HttpListener() {
  stop();
}

std::optional<int> HttpListener::bind(const std::string& host, int port) {
  if (port == 0) {
    const int bound = impl_->http->bind_to_any_port(host);
    return bound > 0 ? std::optional<int>(bound) : std::nullopt;
  }
  return impl_->http->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

bool HttpListener::serve() {
  impl_->serving = true;
  const bool served = impl_->stopRequested || impl_->http->listen_after_bind();
  impl_->serving = false;
  return served;
}

void HttpListener::stop() {
  impl_->stopRequested = true;
  while (impl_->serving && !impl_->http->is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->http->stop();
}

}  // namespace voltaro::server
