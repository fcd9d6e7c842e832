#pragma once

#include <QCoro/QCoroTask>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voltaro::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// No answer at all: no connection, name not resolved, TLS failure, or no complete answer
// within the transfer timeout.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Response {
  int status = 0;
  std::string reasonPhrase;
  Headers headers;
  std::string body;

  // The value of a header, compared without regard to case; empty when absent.
  std::string header(std::string_view name) const;
};

struct Request {
  std::string method;  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  Headers headers;
  std::string body;
};

// Sends one request through the process's single network access manager. Every request has
// the transfer timeout of the settings: a stalled connection becomes a TransportError instead
// of blocking the minute cycle (which never overlaps itself) for good.
QCoro::Task<Response> send(Request request);

QCoro::Task<Response> get(std::string url, Headers headers);
QCoro::Task<Response> post(std::string url, Headers headers, std::string body);

// Percent-encodes a URL path segment or query value (ids, VINs, account ids, country codes).
std::string encodeComponent(std::string_view text);

// name=value pairs joined by "&", encoded as query components with "+" for blanks.
std::string formEncode(const Headers& fields);

}  // namespace voltaro::http
