#pragma once

#include <QCoro/QCoroTask>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voltaro::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// No usable answer: no connection, name not resolved, TLS failure, a connection lost before
// the whole answer came (also after its status), no whole answer within the deadline, or a
// redirect (refused, never followed).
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
// the timeout of the settings as a deadline for the whole exchange: a stalled connection or
// one that trickles its bytes becomes a TransportError instead of blocking the minute cycle
// (which never overlaps itself) for good. Redirects are not followed, so no credential of the
// request reaches another origin: a redirect is a TransportError.
QCoro::Task<Response> send(Request request);

// Closes the connections kept open for later requests. A server that holds a thread for each
// idle connection (the simulated cloud) can then stop without waiting for them to time out.
void closeIdleConnections();

QCoro::Task<Response> get(std::string url, Headers headers);
QCoro::Task<Response> post(std::string url, Headers headers, std::string body);

// Percent-encodes a URL path segment or query value (ids, VINs, account ids, country codes).
std::string encodeComponent(std::string_view text);

// name=value pairs joined by "&", encoded as query components with "+" for blanks.
std::string formEncode(const Headers& fields);

}  // namespace voltaro::http
