#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/json_form.h"
#include "core/support/datetime.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace voltaro::sim {

// A misbehaviour of a simulated server for one route, for the next few requests or until
// cleared.
struct Fault {
  enum class Kind {
    HttpStatus,        // the status code with an HTML page whose <h1> is the reason phrase
    NotJson,           // 200 with a body that is not JSON
    MissingAttribute,  // the normal answer without one attribute
    Stall,             // waits before giving the normal answer
    Redirect,          // 307 to another origin ("http://localhost:PORT" and the same target)
    CutAfterHeaders,   // the normal status and headers, half the body, then the connection ends
    EmptyError,        // the status code with an empty body
    NoCharset,         // the normal answer as "application/json" without a charset
    Trickle,           // the normal answer, one byte at a time with a pause between bytes
    WrongShape,        // 200 with valid JSON of the wrong shape (`shape`, [] by default)
  };

  Kind kind = Kind::HttpStatus;
  int status = 503;  // HttpStatus, EmptyError
  // The key taken out of the answer (each simulator says where it looks for it).
  std::string attribute;
  // Real seconds a stall lasts; zero stalls until the fault is cleared or the server stops.
  std::chrono::seconds stallFor{0};
  // Real time between two bytes of a trickled answer.
  std::chrono::milliseconds trickleEvery{100};
  // Where a redirect points; empty: the same target at "http://localhost:PORT".
  std::string location;
  // The body of a WrongShape answer.
  Json shape = Json::array();
  // Requests still affected; none means until cleared.
  std::optional<int> remaining;
  // Only requests whose path starts with this (e.g. "/lb" for login host 1); empty: all.
  std::string pathPrefix;

  static Fault httpStatus(int status);
  static Fault notJson();
  static Fault missingAttribute(std::string attribute);
  static Fault stall(std::chrono::seconds seconds = std::chrono::seconds(0));
  static Fault redirect(std::string location = {});
  static Fault cutAfterHeaders();
  static Fault emptyError(int status);
  static Fault noCharset();
  static Fault trickle(std::chrono::milliseconds every = std::chrono::milliseconds(100));
  static Fault wrongShape(Json shape = Json::array());
  // A fault of `kind` with the defaults above (503, no attribute, a stall until cleared).
  static Fault ofKind(Kind kind);

  Fault times(int requests) const;
  Fault under(std::string prefix) const;
};

// The names of the fault kinds, for tests, voltaro-sim and simulation scripts: "http-status",
// "not-json", "missing-attribute", "stall", "redirect", "cut-after-headers", "empty-error",
// "no-charset", "trickle", "wrong-shape".
std::string_view faultKindName(Fault::Kind kind);
// The kind of a name; nothing for any other text.
std::optional<Fault::Kind> faultKindFromName(std::string_view name);

// The text of an HTTP status code ("Service Unavailable" for 503).
std::string reasonPhrase(int status);

// One request as it arrived, for tests that check what the client sent.
struct LoggedRequest {
  DateTime at;
  std::string method;
  std::string target;  // path with query, as sent (still percent-encoded)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first value of a header, compared case-insensitively; empty when absent.
  std::string header(std::string_view name) const;
};

// The shared clock's time, in UTC: the simulators' "now".
DateTime nowUtc();

// Text helpers for reading requests.
std::string lowerAscii(std::string_view s);
// Percent-decoding of a URL part; a "+" is a blank in form bodies only. Broken escapes stay as
// they are.
std::string percentDecode(std::string_view s, bool plusIsBlank);

// A simulator's answer: a status with a JSON body, with none (204), or with other bytes of a
// media type (a map tile). The braces let JSON answers leave the last two out without a warning.
struct Reply {
  int status = 200;
  std::optional<Json> body;
  std::string bytes{};  // sent when there is no JSON body and a media type is set
  std::string mediaType{};
};

// The HTTP side of a simulated server: plain HTTP on 127.0.0.1 from its own threads, a request
// log, faults per route (or for every route) and stopping and listening again on the same port.
// Time is the shared clock (voltaro::clock). Every public member may be called from another
// thread while it serves. A simulator derives from it, matches requests to its routes and
// answers them; it starts serving once its own state is ready and stops before that goes.
class SimServer {
 public:
  static constexpr const char* kHost = "127.0.0.1";

  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;
  virtual ~SimServer();  // releases stalled requests and stops serving

  int port() const;
  std::string baseUrl() const;  // "http://127.0.0.1:PORT", no slash at the end

  // Stops listening (connections are refused; stalled requests are released with a 503) and
  // listens again on the same port.
  void refuseConnections();
  void acceptConnections();
  bool listening() const;

  void clearFaults();  // releases every stalled request

  std::vector<LoggedRequest> requests() const;
  void clearRequests();

 protected:
  // What differs between the simulators in the answers the server gives itself.
  struct Style {
    // Seconds an idle kept-alive connection holds a server thread; it bounds how long stopping
    // takes. Zero: one request per connection.
    int keepAliveSeconds = 0;
    // A paragraph below the <h1> of an HttpStatus fault's page; empty: none.
    std::string errorNote;
    // The page a NotJson fault answers with.
    std::string notJsonPage;
  };

  // A request matched to a route: the route's number (none when it matches no route), and the
  // answer the simulator gives when no fault stands in its way.
  struct Routed {
    std::optional<int> route;
    std::function<Reply()> answer;
  };

  // The fault slot for every route; a route's own fault wins over it.
  static constexpr int kAllRoutes = -1;

  explicit SimServer(Style style);

  // Listens on `port`, or on a free one when it is 0; throws std::runtime_error when it cannot.
  void startServing(int port);
  void stopServing();

  virtual Routed route(const httplib::Request& req) = 0;
  // Takes a MissingAttribute fault's key out of an answer; by default from its top level.
  virtual void dropAttribute(Json& body, const std::string& attribute) const;

  // A fault replaces the route's previous one; changing or clearing it releases the requests
  // stalled on it.
  void setFaultAt(int route, Fault fault);
  void clearFaultAt(int route);

 private:
  struct Core;
  void handle(const httplib::Request& req, httplib::Response& res);
  // Answers for the route when the fault's answer needs nothing of it; false otherwise.
  bool answerInsteadOfRoute(const Fault& fault, const httplib::Request& req,
                            httplib::Response& res) const;
  // Sends the route's answer, the way the fault (if any) bends its delivery.
  void deliver(const Reply& reply, const std::optional<Fault>& fault, httplib::Response& res) const;

  std::unique_ptr<Core> core_;
};

}  // namespace voltaro::sim
