/*
 * Provides the HTTP side shared by the simulators: Core owns the httplib server and its thread,
 * the request log and the fault table keyed by route number, with kAllRoutes as the slot for every
 * route. A request runs through handle: the simulator's route() matches it, then under the mutex
 * it is logged and a fault is taken; a stall waits next, and finally either the fault answers by
 * itself or the route's Reply is delivered, possibly bent by the fault. Every fault change bumps a
 * per-slot counter and wakes the condition variable, which is how stalled requests notice a clear;
 * stopping wakes them too. Fault factories, kind names, reason phrases and text helpers complete
 * the file.
 */
#include "sim/sim_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/support/clock.h"

namespace voltaro::sim {
namespace {

// Server threads when connections are kept alive.
constexpr size_t kKeptAliveThreads = 32;

// Returns -1 for a non-hex digit, which makes percentDecode keep that escape as it is.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The title carries the code and the reason ("503 Service Unavailable"), the <h1> the reason
// alone; the note paragraph appears only when the note is non-empty.
std::string htmlErrorPage(int status, const std::string& note) {
  const std::string reason = reasonPhrase(status);
  return "<!DOCTYPE html>\n<html><head><title>" + std::to_string(status) + " " + reason +
         "</title></head>\n<body>\n<h1>" + reason + "</h1>\n" +
         (note.empty() ? "" : "<p>" + note + "</p>\n") + "</body></html>\n";
}

// The server library adds the socket addresses as request headers of its own.
bool isSocketHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

}  // namespace

DateTime nowUtc() {
  return DateTime(clock::current().nowMicros(), true);
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string percentDecode(std::string_view s, bool plusIsBlank) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two characters after '%': "%41" becomes 'A', while a trailing "%4" or "%zz"
    // is copied unchanged.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]);
      const int lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += (plusIsBlank && s[i] == '+') ? ' ' : s[i];
  }
  return out;
}

std::string reasonPhrase(int status) {
  // Codes not in the table get the reason "Error".
  static const std::map<int, const char*> kReasons = {
      {200, "OK"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {408, "Request Timeout"},
      {415, "Unsupported Media Type"},
      {426, "Upgrade Required"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  };
  const auto it = kReasons.find(status);
  return it == kReasons.end() ? "Error" : it->second;
}

namespace {

// A fault of `kind` with one of its fields set.
template <class T, class V>
Fault faultWith(Fault::Kind kind, T Fault::*field, V value) {
  // The pointer to member lets one helper set whichever field a factory needs.
  Fault f = Fault::ofKind(kind);
  f.*field = std::move(value);
  return f;
}

// The names of the fault kinds, in the order of the enumeration.
constexpr std::string_view kFaultNames[] = {
    "http-status",       "not-json",    "missing-attribute", "stall",   "redirect",
    "cut-after-headers", "empty-error", "no-charset",        "trickle", "wrong-shape",
};

}  // namespace

Fault Fault::ofKind(Kind kind) {
  Fault f;
  f.kind = kind;
  return f;
}

Fault Fault::httpStatus(int status) {
  return faultWith(Kind::HttpStatus, &Fault::status, status);
}

Fault Fault::notJson() {
  return ofKind(Kind::NotJson);
}

Fault Fault::missingAttribute(std::string attribute) {
  return faultWith(Kind::MissingAttribute, &Fault::attribute, std::move(attribute));
}

Fault Fault::stall(std::chrono::seconds seconds) {
  return faultWith(Kind::Stall, &Fault::stallFor, seconds);
}

Fault Fault::redirect(std::string location) {
  return faultWith(Kind::Redirect, &Fault::location, std::move(location));
}

Fault Fault::cutAfterHeaders() {
  return ofKind(Kind::CutAfterHeaders);
}

Fault Fault::emptyError(int status) {
  return faultWith(Kind::EmptyError, &Fault::status, status);
}

Fault Fault::noCharset() {
  return ofKind(Kind::NoCharset);
}

Fault Fault::trickle(std::chrono::milliseconds every) {
  return faultWith(Kind::Trickle, &Fault::trickleEvery, every);
}

Fault Fault::wrongShape(Json shape) {
  return faultWith(Kind::WrongShape, &Fault::shape, std::move(shape));
}

std::string_view faultKindName(Fault::Kind kind) {
  // Indexes the name table with the enumerator's value, so the table's order must follow the
  // enumeration.
  return kFaultNames[static_cast<size_t>(kind)];
}

std::optional<Fault::Kind> faultKindFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kFaultNames); ++i) {
    // The index of the match is cast back to the enumerator, so an unknown name yields nothing.
    if (kFaultNames[i] == name) return static_cast<Fault::Kind>(i);
  }
  return std::nullopt;
}

Fault Fault::times(int requests) const {
  Fault f = *this;
  f.remaining = requests;
  return f;
}

Fault Fault::under(std::string prefix) const {
  Fault f = *this;
  f.pathPrefix = std::move(prefix);
  return f;
}

std::string LoggedRequest::header(std::string_view name) const {
  // Both sides are lowered before comparing, and the first match wins.
  const std::string wanted = lowerAscii(name);
  for (const auto& [key, value] : headers) {
    if (lowerAscii(key) == wanted) return value;
  }
  return {};
}

struct SimServer::Core {
  explicit Core(Style s) : style(std::move(s)) {}

  const Style style;

  // The log and the faults, guarded by `mutex`.
  mutable std::mutex mutex;
  std::condition_variable stallReleased;
  bool stopping = false;
  std::map<int, Fault> faults;
  // A stall remembers the counter of its slot on entry and ends once the counter differs.
  std::map<int, std::uint64_t> faultChanges;  // counts changes, so stalls see a clear
  std::vector<LoggedRequest> log;

  // The listening server; `lifecycle` orders starts and stops.
  mutable std::mutex lifecycle;
  std::unique_ptr<httplib::Server> server;
  std::thread serverThread;
  std::atomic<int> port{0};

  void start(SimServer& owner);
  void stop();
  std::optional<std::pair<int, Fault>> takeFault(std::optional<int> route, const std::string& path);
  bool stall(int key, std::chrono::seconds seconds);
  // Waits `pause` unless the server stops first; false when it stops.
  bool pauseUnlessStopping(std::chrono::milliseconds pause);
  void changeFaults(const std::function<void()>& change);
};

void SimServer::Core::start(SimServer& owner) {
  auto next = std::make_unique<httplib::Server>();
  // SO_REUSEADDR alone: listening again on the same port must not wait for TIME_WAIT, and no
  // other socket may share the port.
  next->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // An answer goes out as its header and its body: without this the body would wait for the
  // client's delayed acknowledgement of the header, 40 ms for every request.
  next->set_tcp_nodelay(true);
  // With keep-alive, a pool of threads serves connections; otherwise each connection carries one
  // request and then closes.
  if (style.keepAliveSeconds > 0) {
    next->set_keep_alive_timeout(style.keepAliveSeconds);
    // An idle kept-alive connection holds a thread; a client that opens several connections at
    // once (the map fetching its tiles) must not wait for another client's to time out.
    next->new_task_queue = [] { return new httplib::ThreadPool(kKeptAliveThreads); };
  } else {
    next->set_keep_alive_max_count(1);
  }
  const auto handler = [&owner](const httplib::Request& req, httplib::Response& res) {
    owner.handle(req, res);
  };
  // The pattern matches any character including newlines, so every path of these methods reaches
  // handle.
  const std::string any = "[\\s\\S]*";
  next->Get(any, handler);
  next->Post(any, handler);
  next->Put(any, handler);
  next->Patch(any, handler);
  next->Delete(any, handler);
  next->Options(any, handler);

  // The bound port is stored, so a later start after refuseConnections binds the same port again.
  const int wanted = port.load();
  const int bound = wanted == 0 ? next->bind_to_any_port(kHost)
                                : (next->bind_to_port(kHost, wanted) ? wanted : -1);
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + std::string(kHost) + ":" +
                             std::to_string(wanted));
  }
  port = bound;
  {
    std::lock_guard lock(mutex);
    // A restart clears the stop flag, so stalls taken after it wait again.
    stopping = false;
  }
  // The flag ends the wait loop below when listening fails and the accept loop never starts.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  httplib::Server* s = next.get();
  serverThread = std::thread([s, ended] {
    s->listen_after_bind();
    *ended = true;
  });
  // stop() only takes effect once the accept loop runs, so wait for it before going on.
  while (!s->is_running() && !*ended) std::this_thread::yield();
  server = std::move(next);
}

void SimServer::Core::stop() {
  // Without a running server this does nothing, so stopping twice, or destroying after
  // refuseConnections, is harmless.
  if (!server) return;
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  // Stalled requests are woken before the server stops, so they answer 503 instead of holding
  // their threads while it shuts down.
  stallReleased.notify_all();
  server->stop();
  serverThread.join();
  server.reset();
}

// The caller holds `mutex`. A route's own fault is tried first; when it is absent or its path
// prefix does not match, the all-routes fault is tried. A copy is returned and a count is used up:
// with times(2) the second request brings it to 0 and erases the fault, so the third is served
// normally.
std::optional<std::pair<int, Fault>> SimServer::Core::takeFault(std::optional<int> route,
                                                                const std::string& path) {
  std::vector<int> keys;
  if (route) keys.push_back(*route);
  keys.push_back(kAllRoutes);
  for (const int key : keys) {
    const auto it = faults.find(key);
    if (it == faults.end()) continue;
    Fault& fault = it->second;
    if (!fault.pathPrefix.empty() && !path.starts_with(fault.pathPrefix)) continue;
    const Fault taken = fault;
    if (fault.remaining && --*fault.remaining <= 0) faults.erase(it);
    return std::make_pair(key, taken);
  }
  return std::nullopt;
}

// `key` is the slot the fault came from, so only changing that slot, clearFaults or stopping
// releases the wait; zero seconds waits without a time limit. Returns false only when the server
// stops.
bool SimServer::Core::stall(int key, std::chrono::seconds seconds) {
  std::unique_lock lock(mutex);
  const std::uint64_t change = faultChanges[key];
  const auto released = [&] { return stopping || faultChanges[key] != change; };
  if (seconds.count() > 0) {
    stallReleased.wait_for(lock, seconds, released);
  } else {
    stallReleased.wait(lock, released);
  }
  return !stopping;
}

bool SimServer::Core::pauseUnlessStopping(std::chrono::milliseconds pause) {
  std::unique_lock lock(mutex);
  // wait_for returns the predicate's value, so a completed pause gives true and a stop gives
  // false.
  return !stallReleased.wait_for(lock, pause, [&] { return stopping; });
}

void SimServer::Core::changeFaults(const std::function<void()>& change) {
  {
    std::lock_guard lock(mutex);
    change();
  }
  // The waiters are notified after the lock is released, and they re-check their counters under
  // it.
  stallReleased.notify_all();
}

SimServer::SimServer(Style style) : core_(std::make_unique<Core>(std::move(style))) {}

SimServer::~SimServer() {
  stopServing();
}

void SimServer::startServing(int port) {
  std::lock_guard lock(core_->lifecycle);
  core_->port = port;
  core_->start(*this);
}

void SimServer::stopServing() {
  std::lock_guard lock(core_->lifecycle);
  core_->stop();
}

void SimServer::handle(const httplib::Request& req, httplib::Response& res) {
  // The simulator matches the request before the log lock is taken; logging and taking the fault
  // then happen under one lock, so the log order follows the order in which faults are used up.
  const Routed routed = route(req);
  std::optional<std::pair<int, Fault>> taken;
  {
    std::lock_guard lock(core_->mutex);
    LoggedRequest entry{nowUtc(), req.method, req.target, {}, req.body};
    for (const auto& [name, value] : req.headers) {
      if (!isSocketHeader(name)) entry.headers.emplace_back(name, value);
    }
    core_->log.push_back(std::move(entry));
    taken = core_->takeFault(routed.route, req.path);
  }
  std::optional<Fault> fault;
  if (taken) fault = taken->second;

  // A stall that ends because the server stops answers as a 503 error page.
  if (fault && fault->kind == Fault::Kind::Stall && !core_->stall(taken->first, fault->stallFor)) {
    fault = Fault::httpStatus(503);
  }
  if (fault && answerInsteadOfRoute(*fault, req, res)) return;

  Reply reply = routed.answer();
  // A missing attribute can only be taken out of a JSON object body; any other answer goes out
  // whole.
  if (fault && fault->kind == Fault::Kind::MissingAttribute && reply.body &&
      reply.body->is_object()) {
    dropAttribute(*reply.body, fault->attribute);
  }
  deliver(reply, fault, res);
}

bool SimServer::answerInsteadOfRoute(const Fault& fault, const httplib::Request& req,
                                     httplib::Response& res) const {
  switch (fault.kind) {
    case Fault::Kind::HttpStatus:
      res.status = fault.status;
      res.reason = reasonPhrase(fault.status);
      res.set_content(htmlErrorPage(fault.status, core_->style.errorNote),
                      "text/html; charset=utf-8");
      return true;
    case Fault::Kind::EmptyError:
      res.status = fault.status;
      res.reason = reasonPhrase(fault.status);
      return true;
    case Fault::Kind::NotJson:
      res.status = 200;
      res.set_content(core_->style.notJsonPage, "text/html; charset=utf-8");
      return true;
    case Fault::Kind::WrongShape:
      res.status = 200;
      res.set_content(jsonText(fault.shape), "application/json; charset=utf-8");
      return true;
    case Fault::Kind::Redirect:
      res.status = 307;
      res.reason = "Temporary Redirect";
      res.set_header("Location", fault.location.empty()
                                     ? "http://localhost:" + std::to_string(port()) + req.target
                                     : fault.location);
      return true;
    // Stall, MissingAttribute, CutAfterHeaders, NoCharset and Trickle need the route's answer.
    default:
      return false;
  }
}

void SimServer::deliver(const Reply& reply, const std::optional<Fault>& fault,
                        httplib::Response& res) const {
  const std::optional<Fault::Kind> kind = fault ? std::optional(fault->kind) : std::nullopt;
  res.status = reply.status;
  res.reason = reasonPhrase(reply.status);
  std::string body = reply.body ? jsonText(*reply.body) : reply.bytes;
  std::string type = reply.body ? "application/json; charset=utf-8" : reply.mediaType;
  // A reply with neither a JSON body nor a media type, such as a 204, goes out with its status and
  // no content.
  if (type.empty()) return;
  // Only JSON bodies lose their charset; other media types stay as the reply gave them.
  if (reply.body && kind == Fault::Kind::NoCharset) type = "application/json";
  if (kind == Fault::Kind::CutAfterHeaders) {
    // The headers promise the whole body; half of it comes, then the connection ends.
    res.set_content_provider(body.size(), type, [body](size_t, size_t, httplib::DataSink& sink) {
      // The declared length is the whole body, but only half is written and false aborts the
      // connection: a 10-byte body sends 5 bytes.
      sink.write(body.data(), body.size() / 2);
      return false;
    });
    return;
  }
  if (kind == Fault::Kind::Trickle) {
    const auto every = fault->trickleEvery;
    res.set_content_provider(
        body.size(), type, [this, body, every](size_t offset, size_t, httplib::DataSink& sink) {
          // The provider is called again at each new offset; each call pauses and writes one byte,
          // and a stop ends the answer early.
          return core_->pauseUnlessStopping(every) && sink.write(body.data() + offset, 1);
        });
    return;
  }
  res.set_content(body, type);
}

void SimServer::dropAttribute(Json& body, const std::string& attribute) const {
  body.erase(attribute);
}

int SimServer::port() const {
  return core_->port;
}

std::string SimServer::baseUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port());
}

void SimServer::refuseConnections() {
  // The stored port stays, so acceptConnections listens on the same one again.
  stopServing();
}

void SimServer::acceptConnections() {
  std::lock_guard lock(core_->lifecycle);
  // Starting only when no server exists makes a repeated call harmless.
  if (!core_->server) core_->start(*this);
}

bool SimServer::listening() const {
  std::lock_guard lock(core_->lifecycle);
  return core_->server != nullptr;
}

void SimServer::setFaultAt(int route, Fault fault) {
  core_->changeFaults([&] {
    core_->faults[route] = std::move(fault);
    // Bumping the counter releases requests stalled on this slot, even when the new fault is
    // another stall.
    ++core_->faultChanges[route];
  });
}

void SimServer::clearFaultAt(int route) {
  core_->changeFaults([&] {
    core_->faults.erase(route);
    ++core_->faultChanges[route];
  });
}

void SimServer::clearFaults() {
  core_->changeFaults([&] {
    core_->faults.clear();
    // Every slot that has a counter is bumped; a slot without one has never had a stall waiting on
    // it.
    for (auto& [route, changes] : core_->faultChanges) ++changes;
  });
}

std::vector<LoggedRequest> SimServer::requests() const {
  std::lock_guard lock(core_->mutex);
  // Returns a copy, so the caller can read it while requests keep arriving.
  return core_->log;
}

void SimServer::clearRequests() {
  std::lock_guard lock(core_->mutex);
  core_->log.clear();
}

}  // namespace voltaro::sim
