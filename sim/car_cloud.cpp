#include "sim/car_cloud.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "core/records/json_form.h"
#include "core/support/clock.h"
#include "sim/sim_car.h"

namespace voltaro::sim {
namespace {

constexpr const char* kVehicleKey = "SimVoltaroVehicleApiKey000000001";
constexpr std::array<const char*, 5> kCountries = {"DE", "AT", "SE", "GB", "IT"};
// Seconds an id token lives when the client names no lifetime.
constexpr int kDefaultTokenSeconds = 300;
// Idle keep-alive connections hold a server thread this long; it bounds how long stopping takes.
constexpr int kKeepAliveSeconds = 1;

DateTime now() {
  return DateTime(clock::current().nowMicros(), true);
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding of a URL part; a "+" is a blank in form bodies only. Broken escapes stay as
// they are.
std::string percentDecode(std::string_view s, bool plusIsBlank) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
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

// The fields of an application/x-www-form-urlencoded body; the first of repeated names counts.
std::map<std::string, std::string> parseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const size_t eq = pair.find('=');
    const std::string name = percentDecode(pair.substr(0, eq), true);
    const std::string value =
        eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
    if (!name.empty()) fields.emplace(name, value);
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return fields;
}

// The decoded segments of a request target's path.
std::vector<std::string> pathSegments(std::string_view target) {
  std::vector<std::string> segments;
  std::string_view path = target.substr(0, target.find('?'));
  while (!path.empty()) {
    const size_t slash = path.find('/');
    if (slash != 0) segments.push_back(percentDecode(path.substr(0, slash), false));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

std::string base64Url(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kDigits[(bits >> count) & 0x3f];
    }
  }
  if (count > 0) out += kDigits[(bits << (6 - count)) & 0x3f];
  return out;
}

std::string htmlErrorPage(int status) {
  const std::string reason = reasonPhrase(status);
  return "<!DOCTYPE html>\n<html><head><title>" + std::to_string(status) + " " + reason +
         "</title></head>\n<body>\n<h1>" + reason +
         "</h1>\n<p>The server cannot answer this request right now.</p>\n</body></html>\n";
}

// Where a request goes, with the ids taken from its path.
struct Target {
  Route route;
  std::string personId;
  std::string accountId;
  std::string vin;
};

std::optional<Target> matchTarget(const std::string& method, const std::vector<std::string>& s) {
  const bool get = method == "GET";
  const bool post = method == "POST";
  if (s.size() == 2 && (s[0] == "lb" || s[0] == "accounts") && post) {
    if (s[1] == "accounts.login") return Target{Route::Login, {}, {}, {}};
    if (s[1] == "accounts.getJWT") return Target{Route::GetJwt, {}, {}, {}};
    return std::nullopt;
  }
  if (s.size() < 5 || s[0] != "kamereon" || s[1] != "commerce" || s[2] != "v1") {
    return std::nullopt;
  }
  if (s[3] == "persons" && s.size() == 5 && get) return Target{Route::Persons, s[4], {}, {}};
  if (s[3] != "accounts" || s.size() < 11 || s[5] != "kamereon") return std::nullopt;
  const std::string& account = s[4];
  if (s[6] == "kca" && s[7] == "car-adapter" && s[9] == "cars") {
    const std::string& version = s[8];
    const std::string& vin = s[10];
    std::string endpoint;
    for (size_t i = 11; i < s.size(); ++i) endpoint += (i > 11 ? "/" : "") + s[i];
    if (get && version == "v2" && endpoint == "battery-status") {
      return Target{Route::BatteryStatus, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "cockpit") {
      return Target{Route::Cockpit, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "location") {
      return Target{Route::Location, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "hvac-status") {
      return Target{Route::HvacStatus, {}, account, vin};
    }
    if (post && version == "v1" && endpoint == "actions/hvac-start") {
      return Target{Route::HvacStart, {}, account, vin};
    }
    return std::nullopt;
  }
  if (post && s.size() == 12 && s[6] == "kcm" && s[7] == "v1" && s[8] == "vehicles" &&
      s[10] == "charge" && s[11] == "pause-resume") {
    return Target{Route::ChargePauseResume, {}, account, s[9]};
  }
  return std::nullopt;
}

struct Reply {
  int status = 200;
  Json body;
};

Reply apiError(int status, const std::string& message) {
  Json body = Json::object();
  body["error"] = reasonPhrase(status);
  body["message"] = message;
  return {status, body};
}

bool isIdentityKey(const std::string& key) {
  return std::any_of(kCountries.begin(), kCountries.end(),
                     [&](const char* c) { return CarCloud::identityApiKey(c) == key; });
}

// Whether a text is a number such as "21" or "20.5".
bool isNumberText(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string reasonPhrase(int status) {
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

Fault Fault::httpStatus(int status) {
  Fault f;
  f.kind = Kind::HttpStatus;
  f.status = status;
  return f;
}

Fault Fault::notJson() {
  Fault f;
  f.kind = Kind::NotJson;
  return f;
}

Fault Fault::missingAttribute(std::string attribute) {
  Fault f;
  f.kind = Kind::MissingAttribute;
  f.attribute = std::move(attribute);
  return f;
}

Fault Fault::stall(std::chrono::seconds seconds) {
  Fault f;
  f.kind = Kind::Stall;
  f.stallFor = seconds;
  return f;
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
  const std::string wanted = lowerAscii(name);
  for (const auto& [key, value] : headers) {
    if (lowerAscii(key) == wanted) return value;
  }
  return {};
}

struct CarCloud::Impl {
  struct AccountData {
    std::string email;  // lower case; logins compare without case
    std::string password;
    std::string personId;
    std::string accountId;
    std::vector<std::string> vins;
  };
  struct LoginToken {
    std::string personId;
    std::string apiKey;
    std::optional<DateTime> expires;
  };
  struct IdToken {
    std::string personId;
    DateTime expires;
  };

  // The cloud's state, guarded by `mutex`.
  mutable std::mutex mutex;
  std::condition_variable stallReleased;
  bool stopping = false;
  std::map<Route, Fault> faults;
  std::map<Route, std::uint64_t> faultChanges;  // counts changes, so stalls see a clear
  std::vector<AccountData> accounts;
  std::map<std::string, SimCar> cars;
  std::map<std::string, std::vector<ReceivedCommand>> commands;
  std::map<std::string, LoginToken> loginTokens;
  std::map<std::string, IdToken> idTokens;
  std::vector<LoggedRequest> log;
  std::mt19937_64 random{std::random_device{}()};

  // The listening server; `lifecycle` orders starts and stops.
  mutable std::mutex lifecycle;
  std::unique_ptr<httplib::Server> server;
  std::thread serverThread;
  std::atomic<int> port{0};

  void start();
  void stop();
  void handle(const httplib::Request& req, httplib::Response& res);
  std::optional<Fault> takeFault(Route route, const std::string& path);
  bool stall(Route route, std::chrono::seconds seconds);

  Reply answer(const Target& target, const httplib::Request& req, DateTime t);
  Reply login(const std::map<std::string, std::string>& form, DateTime t);
  Reply getJwt(const std::map<std::string, std::string>& form, DateTime t);
  Reply vehicle(const Target& target, const httplib::Request& req, DateTime t);
  Reply chargePauseResume(SimCar& car, const httplib::Request& req, DateTime t);
  Reply hvacStart(SimCar& car, const httplib::Request& req, DateTime t);

  void advanceAll(DateTime t) {
    for (auto& [vin, car] : cars) car.advanceTo(t);
  }
  SimCar& carAt(const std::string& vin, DateTime t) {
    const auto it = cars.find(vin);
    if (it == cars.end()) throw std::out_of_range("no simulated car " + vin);
    advanceAll(t);
    return it->second;
  }
  AccountData* accountByEmail(const std::string& email) {
    const std::string key = lowerAscii(email);
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const AccountData& a) { return a.email == key; });
    return it == accounts.end() ? nullptr : &*it;
  }
  AccountData* accountWhere(std::string AccountData::*field, const std::string& value) {
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const AccountData& a) { return a.*field == value; });
    return it == accounts.end() ? nullptr : &*it;
  }
  std::string randomHex(int bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
      const auto b = static_cast<unsigned>(random() & 0xff);
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    }
    return out;
  }
  std::string uuid() {
    const std::string h = randomHex(16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-4" + h.substr(13, 3) + "-a" + h.substr(17, 3) +
           "-" + h.substr(20, 12);
  }
  std::string randomBytes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(random() & 0xff);
    return out;
  }
};

void CarCloud::Impl::start() {
  auto next = std::make_unique<httplib::Server>();
  // SO_REUSEADDR alone: listening again on the same port must not wait for TIME_WAIT, and no
  // other socket may share the port.
  next->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  next->set_keep_alive_timeout(kKeepAliveSeconds);
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    handle(req, res);
  };
  const std::string any = "[\\s\\S]*";
  next->Get(any, handler);
  next->Post(any, handler);
  next->Put(any, handler);
  next->Patch(any, handler);
  next->Delete(any, handler);
  next->Options(any, handler);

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
    stopping = false;
  }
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

void CarCloud::Impl::stop() {
  if (!server) return;
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  stallReleased.notify_all();
  server->stop();
  serverThread.join();
  server.reset();
}

std::optional<Fault> CarCloud::Impl::takeFault(Route route, const std::string& path) {
  const auto it = faults.find(route);
  if (it == faults.end()) return std::nullopt;
  Fault& fault = it->second;
  if (!fault.pathPrefix.empty() && path.rfind(fault.pathPrefix, 0) != 0) return std::nullopt;
  const Fault taken = fault;
  if (fault.remaining && --*fault.remaining <= 0) faults.erase(it);
  return taken;
}

bool CarCloud::Impl::stall(Route route, std::chrono::seconds seconds) {
  std::unique_lock lock(mutex);
  const std::uint64_t change = faultChanges[route];
  const auto released = [&] { return stopping || faultChanges[route] != change; };
  if (seconds.count() > 0) {
    stallReleased.wait_for(lock, seconds, released);
  } else {
    stallReleased.wait(lock, released);
  }
  return !stopping;
}

void CarCloud::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  const std::vector<std::string> segments = pathSegments(req.target);
  const std::optional<Target> target = matchTarget(req.method, segments);
  std::optional<Fault> fault;
  {
    std::lock_guard lock(mutex);
    LoggedRequest entry{now(), req.method, req.target, {}, req.body};
    for (const auto& [name, value] : req.headers) {
      // The server library adds the socket addresses as headers of its own.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT") {
        continue;
      }
      entry.headers.emplace_back(name, value);
    }
    log.push_back(std::move(entry));
    if (target) fault = takeFault(target->route, req.path);
  }

  if (fault && fault->kind == Fault::Kind::Stall && !stall(target->route, fault->stallFor)) {
    fault = Fault::httpStatus(503);
  }
  if (fault && fault->kind == Fault::Kind::HttpStatus) {
    res.status = fault->status;
    res.reason = reasonPhrase(fault->status);
    res.set_content(htmlErrorPage(fault->status), "text/html; charset=utf-8");
    return;
  }
  if (fault && fault->kind == Fault::Kind::NotJson) {
    res.status = 200;
    res.set_content("<html><body><p>Down for maintenance, back soon.</p></body></html>\n",
                    "text/html; charset=utf-8");
    return;
  }

  Reply reply;
  if (!target) {
    reply = apiError(404, "no such resource: " + req.method + " " + req.path);
  } else {
    std::lock_guard lock(mutex);
    reply = answer(*target, req, now());
  }
  if (fault && fault->kind == Fault::Kind::MissingAttribute && reply.body.is_object()) {
    Json* data = reply.body.contains("data") ? &reply.body["data"] : nullptr;
    if (data && data->is_object() && data->contains("attributes") &&
        (*data)["attributes"].is_object()) {
      (*data)["attributes"].erase(fault->attribute);
    } else {
      reply.body.erase(fault->attribute);
    }
  }
  res.status = reply.status;
  res.reason = reasonPhrase(reply.status);
  res.set_content(jsonText(reply.body), "application/json; charset=utf-8");
}

Reply CarCloud::Impl::answer(const Target& target, const httplib::Request& req, DateTime t) {
  advanceAll(t);
  switch (target.route) {
    case Route::Login:
      return login(parseForm(req.body), t);
    case Route::GetJwt:
      return getJwt(parseForm(req.body), t);
    default:
      return vehicle(target, req, t);
  }
}

namespace {

Reply identityError(int statusCode, int errorCode, const std::string& message, DateTime t,
                    const std::string& callId) {
  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = errorCode;
  body["errorMessage"] = message;
  body["apiVersion"] = 2;
  body["statusCode"] = statusCode;
  body["statusReason"] = reasonPhrase(statusCode);
  body["time"] = isoUtcSeconds(t);
  return {200, body};
}

std::string formValue(const std::map<std::string, std::string>& form, const std::string& name) {
  const auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

Reply CarCloud::Impl::login(const std::map<std::string, std::string>& form, DateTime t) {
  const std::string callId = randomHex(16);
  const std::string apiKey = formValue(form, "ApiKey");
  if (!isIdentityKey(apiKey)) {
    return identityError(400, 400093, "Invalid ApiKey parameter", t, callId);
  }
  const AccountData* account = accountByEmail(formValue(form, "loginId"));
  if (!account || account->password != formValue(form, "password")) {
    return identityError(403, 403042, "Invalid LoginID", t, callId);
  }

  // Tokens past their time are of no use any more; a long demo run keeps no pile of them.
  std::erase_if(loginTokens,
                [&](const auto& e) { return e.second.expires && !t.isBefore(*e.second.expires); });
  std::erase_if(idTokens, [&](const auto& e) { return !t.isBefore(e.second.expires); });

  LoginToken token{account->personId, apiKey, std::nullopt};
  const std::string expiration = formValue(form, "sessionExpiration");
  int seconds = 0;
  if (std::from_chars(expiration.data(), expiration.data() + expiration.size(), seconds).ec ==
          std::errc() &&
      seconds > 0) {
    token.expires = t.addSeconds(seconds);
  }
  const std::string cookie = "st2.s.AcbH" + base64Url(randomBytes(48));
  loginTokens[cookie] = token;

  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = 0;
  body["apiVersion"] = 2;
  body["statusCode"] = 200;
  body["statusReason"] = "OK";
  body["time"] = isoUtcSeconds(t);
  body["UID"] = account->personId;
  body["sessionInfo"]["cookieName"] = "glt_" + apiKey;
  body["sessionInfo"]["cookieValue"] = cookie;
  // The account data comes only when asked for, as the identity service does it.
  if (formValue(form, "include").find("data") != std::string::npos) {
    body["data"]["personId"] = account->personId;
    body["data"]["gigyaDataCenter"] = "eu1.sim";
  }
  return {200, body};
}

Reply CarCloud::Impl::getJwt(const std::map<std::string, std::string>& form, DateTime t) {
  const std::string callId = randomHex(16);
  const std::string apiKey = formValue(form, "ApiKey");
  if (!isIdentityKey(apiKey)) {
    return identityError(403, 400093, "Invalid ApiKey parameter", t, callId);
  }
  const auto it = loginTokens.find(formValue(form, "login_token"));
  if (it == loginTokens.end() || it->second.apiKey != apiKey ||
      (it->second.expires && !t.isBefore(*it->second.expires))) {
    return identityError(403, 403005, "Unauthorized user", t, callId);
  }

  const std::string expiration = formValue(form, "expiration");
  int seconds = 0;
  if (std::from_chars(expiration.data(), expiration.data() + expiration.size(), seconds).ec !=
          std::errc() ||
      seconds <= 0) {
    seconds = kDefaultTokenSeconds;
  }
  const std::string& person = it->second.personId;
  const std::int64_t issued = t.microsSinceEpoch() / DateTime::kMicrosPerSecond;
  Json header = Json::object();
  header["alg"] = "RS256";
  header["typ"] = "JWT";
  header["kid"] = "sim";
  Json claims = Json::object();
  claims["iss"] = "https://fidm.sim.voltaro.test/jwt/" + apiKey;
  claims["sub"] = person;
  claims["apiKey"] = apiKey;
  claims["iat"] = issued;
  claims["exp"] = issued + seconds;
  claims["data.personId"] = person;
  claims["data.gigyaDataCenter"] = "eu1.sim";
  const std::string token = base64Url(jsonText(header)) + "." + base64Url(jsonText(claims)) + "." +
                            base64Url(randomBytes(64));
  idTokens[token] = IdToken{person, t.addSeconds(seconds)};

  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = 0;
  body["apiVersion"] = 2;
  body["statusCode"] = 200;
  body["statusReason"] = "OK";
  body["time"] = isoUtcSeconds(t);
  body["id_token"] = token;
  return {200, body};
}

Reply CarCloud::Impl::vehicle(const Target& target, const httplib::Request& req, DateTime t) {
  if (!req.has_header("apikey")) return apiError(401, "the header apikey is missing");
  if (req.get_header_value("apikey") != kVehicleKey) return apiError(403, "unknown apikey");
  const auto token = idTokens.find(req.get_header_value("x-gigya-id_token"));
  if (token == idTokens.end() || !t.isBefore(token->second.expires)) {
    return apiError(401, "the id token is missing, unknown or expired");
  }
  const std::string& person = token->second.personId;
  const std::string country = req.get_param_value("country");
  if (country.empty()) return apiError(400, "the parameter country is missing");

  if (target.route == Route::Persons) {
    if (target.personId != person) return apiError(403, "not the person of the id token");
    const AccountData* account = accountWhere(&AccountData::personId, person);
    Json entry = Json::object();
    entry["accountId"] = account->accountId;
    entry["accountType"] = "MYDACIA";
    entry["accountStatus"] = "ACTIVE";
    entry["country"] = country;
    Json body = Json::object();
    body["personId"] = person;
    body["type"] = "I";
    body["country"] = country;
    body["accounts"] = Json::array({entry});
    return {200, body};
  }

  const AccountData* account = accountWhere(&AccountData::accountId, target.accountId);
  if (!account) return apiError(404, "unknown account " + target.accountId);
  if (account->personId != person) return apiError(403, "not an account of the id token");
  if (std::find(account->vins.begin(), account->vins.end(), target.vin) == account->vins.end()) {
    return apiError(404, "unknown vehicle " + target.vin);
  }
  SimCar& car = cars.at(target.vin);
  const auto carAnswer = [&](Json attributes) {
    Json body = Json::object();
    body["data"]["type"] = "Car";
    body["data"]["id"] = target.vin;
    body["data"]["attributes"] = std::move(attributes);
    return Reply{200, body};
  };
  switch (target.route) {
    case Route::BatteryStatus:
      return carAnswer(car.batteryAttributes(t));
    case Route::Cockpit:
      return carAnswer(car.cockpitAttributes());
    case Route::Location:
      return carAnswer(car.locationAttributes());
    case Route::HvacStatus:
      return carAnswer(car.hvacAttributes());
    case Route::ChargePauseResume:
      return chargePauseResume(car, req, t);
    case Route::HvacStart:
      return hvacStart(car, req, t);
    default:
      return apiError(404, "no such resource");
  }
}

namespace {

// The attributes of a command body {"data":{"type":TYPE,"attributes":{...}}}, or null.
const Json* commandAttributes(const Json& body, const char* type) {
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return nullptr;
  const Json& data = body["data"];
  if (!data.contains("type") || data["type"] != type) return nullptr;
  if (!data.contains("attributes") || !data["attributes"].is_object()) return nullptr;
  return &data["attributes"];
}

bool isCommandContentType(const httplib::Request& req) {
  return lowerAscii(req.get_header_value("Content-Type")).rfind("application/vnd.api+json", 0) == 0;
}

}  // namespace

Reply CarCloud::Impl::chargePauseResume(SimCar& car, const httplib::Request& req, DateTime t) {
  if (!isCommandContentType(req)) return apiError(415, "expected application/vnd.api+json");
  const Json body = Json::parse(req.body, nullptr, false);
  const Json* attributes = commandAttributes(body, "ChargePauseResume");
  if (!attributes || !attributes->contains("action") || !(*attributes)["action"].is_string()) {
    return apiError(400, "expected a ChargePauseResume with an action");
  }
  const std::string action = (*attributes)["action"].get<std::string>();
  if (action == "pause") {
    car.pause();
  } else if (action == "resume") {
    car.resume();
  } else {
    return apiError(400, "unknown action " + action);
  }
  commands[car.vin()].push_back({t, action, {}});
  Json answer = Json::object();
  answer["data"]["type"] = "ChargePauseResume";
  answer["data"]["id"] = uuid();
  answer["data"]["attributes"] = *attributes;
  return {200, answer};
}

Reply CarCloud::Impl::hvacStart(SimCar& car, const httplib::Request& req, DateTime t) {
  if (!isCommandContentType(req)) return apiError(415, "expected application/vnd.api+json");
  const Json body = Json::parse(req.body, nullptr, false);
  const Json* attributes = commandAttributes(body, "HvacStart");
  if (!attributes || attributes->value("action", Json()) != "start") {
    return apiError(400, "expected an HvacStart with the action start");
  }
  const Json temperature = attributes->value("targetTemperature", Json());
  if (!temperature.is_string() || !isNumberText(temperature.get<std::string>())) {
    return apiError(400, "targetTemperature must be a number in a text");
  }
  car.startClimate(t);
  commands[car.vin()].push_back({t, "hvac-start", temperature.get<std::string>()});
  Json answer = Json::object();
  answer["data"]["type"] = "HvacStart";
  answer["data"]["id"] = uuid();
  answer["data"]["attributes"] = *attributes;
  return {200, answer};
}

CarCloud::CarCloud(int port) : impl_(std::make_unique<Impl>()) {
  impl_->port = port;
  std::lock_guard lock(impl_->lifecycle);
  impl_->start();
}

CarCloud::~CarCloud() {
  std::lock_guard lock(impl_->lifecycle);
  impl_->stop();
}

int CarCloud::port() const {
  return impl_->port;
}

std::string CarCloud::baseUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port());
}

std::string CarCloud::identityApiKey(const std::string& country) {
  // Shaped like the real keys: a digit, "_", then letters, digits, "-" and "_", 65 in all.
  static constexpr std::string_view kFill =
      "VoltaroSimulatedIdentityServiceKeyForTestsAndDemosOnly0123456789";
  const std::string head = "3_sim-" + country + "-";
  return head + std::string(kFill.substr(0, 65 - head.size()));
}

std::string CarCloud::vehicleApiKey() {
  return kVehicleKey;
}

void CarCloud::writeSettingsFile(const std::string& path) const {
  const ServiceSettings s = settings();
  Json j = Json::object();
  j["gigyaServer1Url"] = s.gigyaServer1Url;
  j["gigyaServer2Url"] = s.gigyaServer2Url;
  j["kamereonRootUrl"] = s.kamereonRootUrl;
  j["gigyaApiKeys"] = s.gigyaApiKeys;
  j["kamereonApiKey"] = s.kamereonApiKey;
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, path);
}

ServiceSettings CarCloud::settings() const {
  ServiceSettings s = ServiceSettings::defaults();
  s.gigyaServer1Url = baseUrl() + "/lb";
  s.gigyaServer2Url = baseUrl() + "/accounts";
  s.kamereonRootUrl = baseUrl() + "/kamereon";
  s.gigyaApiKeys.clear();
  for (const char* country : kCountries) s.gigyaApiKeys[country] = identityApiKey(country);
  s.kamereonApiKey = kVehicleKey;
  return s;
}

CarCloud::Account CarCloud::addAccount(const std::string& email, const std::string& password) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->accountByEmail(email)) throw std::invalid_argument("account exists: " + email);
  Impl::AccountData data{lowerAscii(email), password, impl_->uuid(), impl_->uuid(), {}};
  impl_->accounts.push_back(data);
  return {email, data.personId, data.accountId};
}

void CarCloud::addCar(const std::string& email, const std::string& vin, double levelPercent,
                      bool plugged) {
  std::lock_guard lock(impl_->mutex);
  Impl::AccountData* account = impl_->accountByEmail(email);
  if (!account) throw std::out_of_range("no account " + email);
  if (impl_->cars.count(vin)) throw std::invalid_argument("car exists: " + vin);
  const DateTime t = now();
  impl_->advanceAll(t);
  impl_->cars.emplace(vin, SimCar(vin, levelPercent, plugged, t));
  account->vins.push_back(vin);
}

CarState CarCloud::car(const std::string& vin) const {
  std::lock_guard lock(impl_->mutex);
  const SimCar& c = impl_->carAt(vin, now());
  return CarState{c.vin(),
                  c.level(),
                  c.plugged(),
                  c.paused(),
                  c.charging(),
                  c.powerKw(),
                  c.reportedPlugStatus(),
                  c.remainingMinutes(),
                  c.mileageKm(),
                  c.latitude(),
                  c.longitude(),
                  c.direction(),
                  c.climateOn()};
}

void CarCloud::setBatteryLevel(const std::string& vin, double percent) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setLevel(percent);
}

void CarCloud::setPlugged(const std::string& vin, bool plugged) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setPlugged(plugged);
}

void CarCloud::setReportedPlugStatus(const std::string& vin, std::optional<int> code) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setReportedPlugStatus(code);
}

void CarCloud::setChargePower(const std::string& vin, double kw) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setPowerKw(kw);
}

void CarCloud::setMileage(const std::string& vin, double km) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setMileageKm(km);
}

void CarCloud::setPosition(const std::string& vin, double latitude, double longitude,
                           std::optional<std::string> direction) {
  std::lock_guard lock(impl_->mutex);
  const DateTime t = now();
  impl_->carAt(vin, t).setPosition(latitude, longitude, std::move(direction), t);
}

void CarCloud::setClimateRun(const std::string& vin, std::chrono::minutes run) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now()).setClimateRun(run);
}

std::vector<ReceivedCommand> CarCloud::commands(const std::string& vin) const {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, now());
  const auto it = impl_->commands.find(vin);
  return it == impl_->commands.end() ? std::vector<ReceivedCommand>() : it->second;
}

void CarCloud::setFault(Route route, Fault fault) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->faults[route] = std::move(fault);
    ++impl_->faultChanges[route];
  }
  impl_->stallReleased.notify_all();
}

void CarCloud::clearFault(Route route) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.erase(route);
    ++impl_->faultChanges[route];
  }
  impl_->stallReleased.notify_all();
}

void CarCloud::clearFaults() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
    for (auto& [route, changes] : impl_->faultChanges) ++changes;
  }
  impl_->stallReleased.notify_all();
}

void CarCloud::refuseConnections() {
  std::lock_guard lock(impl_->lifecycle);
  impl_->stop();
}

void CarCloud::acceptConnections() {
  std::lock_guard lock(impl_->lifecycle);
  if (!impl_->server) impl_->start();
}

bool CarCloud::listening() const {
  std::lock_guard lock(impl_->lifecycle);
  return impl_->server != nullptr;
}

std::vector<DateTime> CarCloud::batteryReadTimes() const {
  std::vector<DateTime> times;
  for (const auto& r : requests()) {
    if (r.target.find("/battery-status") != std::string::npos) times.push_back(r.at);
  }
  return times;
}

int mostWithin(const std::vector<DateTime>& times, int seconds) {
  int most = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    int n = 0;
    for (size_t k = i; k < times.size() && times[k].secondsSince(times[i]) < seconds; ++k) ++n;
    most = std::max(most, n);
  }
  return most;
}

std::vector<LoggedRequest> CarCloud::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

void CarCloud::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

}  // namespace voltaro::sim
