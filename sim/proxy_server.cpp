#include "sim/proxy_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/records/autoprofile.h"
#include "core/support/clock.h"

namespace voltaro::sim {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kTokenBytes = 32;
// The keys of a profile that a configuration upload carries.
constexpr std::array<const char*, 4> kConfigKeys = {"daciaAnmeldedaten", "ladeKlimaKonfig",
                                                    "config", "extern"};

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

// Percent-decoding of one path segment; broken escapes stay as they are.
std::string percentDecode(std::string_view s) {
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
    out += s[i];
  }
  return out;
}

// The decoded segments of a target's path after its leading slash. Empty segments are kept,
// so "//api/login" is no API path.
std::vector<std::string> pathSegments(std::string_view target) {
  std::string_view path = target.substr(0, target.find('?'));
  if (path.starts_with('/')) path.remove_prefix(1);
  std::vector<std::string> segments;
  while (true) {
    const size_t slash = path.find('/');
    segments.push_back(percentDecode(path.substr(0, slash)));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

std::string hex(const unsigned char* bytes, size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xf];
  }
  return out;
}

std::string randomHex(int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count));
  if (RAND_bytes(bytes.data(), count) != 1) throw std::runtime_error("no random bytes");
  return hex(bytes.data(), bytes.size());
}

std::string sha256Hex(const std::string& salt, const std::string& password) {
  const std::string input = salt + password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return hex(digest, length);
}

std::string htmlErrorPage(int status) {
  const std::string reason = reasonPhrase(status);
  return "<!DOCTYPE html>\n<html><head><title>" + std::to_string(status) + " " + reason +
         "</title></head>\n<body>\n<h1>" + reason + "</h1>\n</body></html>\n";
}

// A client build from its header: digits only, anything else counts as 0.
long long clientBuild(const std::string& header) {
  long long build = 0;
  const auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), build);
  return ec == std::errc() && end == header.data() + header.size() ? build : 0;
}

struct Target {
  ProxyRoute route;
  std::string id;  // profile id, decoded
};

std::optional<Target> matchTarget(const std::string& method, const std::vector<std::string>& s) {
  if (s.size() < 2 || s[0] != "api") return std::nullopt;
  const auto is = [&](const char* m, std::initializer_list<const char*> path) {
    if (method != m || s.size() != path.size() + 1) return false;
    return std::equal(path.begin(), path.end(), s.begin() + 1,
                      [](const char* want, const std::string& got) { return got == want; });
  };
  if (is("POST", {"login"})) return Target{ProxyRoute::Login, {}};
  if (is("POST", {"autoregister"})) return Target{ProxyRoute::Register, {}};
  if (is("GET", {"getuserdata"})) return Target{ProxyRoute::GetUserIds, {}};
  if (is("DELETE", {"deleteuser"})) return Target{ProxyRoute::DeleteUser, {}};
  if (is("PATCH", {"user", "apikey"})) return Target{ProxyRoute::ApiKey, {}};
  if (is("PATCH", {"user", "sync-token"})) return Target{ProxyRoute::SyncToken, {}};
  if (is("PATCH", {"user", "reset-token"})) return Target{ProxyRoute::ResetToken, {}};
  if (is("PUT", {"auth", "password"})) return Target{ProxyRoute::ChangePassword, {}};
  if (s[1] == "getuserdata" && s.size() == 3 && method == "DELETE" && !s[2].empty()) {
    return Target{ProxyRoute::DeleteProfile, s[2]};
  }
  if (s[1] != "autoprofile" || s.size() < 3 || s[2].empty()) return std::nullopt;
  const std::string& id = s[2];
  if (s.size() == 3 && method == "GET") return Target{ProxyRoute::GetProfile, id};
  if (s.size() != 4) return std::nullopt;
  if (method == "PUT" && s[3] == "full") return Target{ProxyRoute::PutProfile, id};
  if (method == "PATCH" && s[3] == "config") return Target{ProxyRoute::PatchConfig, id};
  if (method == "PATCH" && s[3] == "autoinfos") return Target{ProxyRoute::PatchAutoInfos, id};
  return std::nullopt;
}

bool needsToken(ProxyRoute route) {
  return route != ProxyRoute::Login && route != ProxyRoute::Register;
}

bool hasBody(ProxyRoute route) {
  switch (route) {
    case ProxyRoute::GetProfile:
    case ProxyRoute::GetUserIds:
    case ProxyRoute::DeleteProfile:
    case ProxyRoute::DeleteUser:
      return false;
    default:
      return true;
  }
}

// An answer: a JSON body, or none (204).
struct Reply {
  int status = 200;
  std::optional<Json> body;
};

Reply error(int status, const std::string& text) {
  return {status, Json{{"error", text}}};
}

Reply message(const std::string& text) {
  return {200, Json{{"message", text}}};
}

Reply noContent() {
  return {204, std::nullopt};
}

// A string member of a JSON object, or none.
std::optional<std::string> textOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

struct ProxyServer::Impl {
  struct AccountData {
    ProxyAccount account;
    std::string salt;
    std::string passwordHash;
    Json profiles = Json::object();  // id -> profile, in the order of first upload
  };
  struct Token {
    std::string userName;
    DateTime expires;
  };
  // A fault's slot: a route, or none for every route.
  using FaultKey = std::optional<ProxyRoute>;

  // The server's state, guarded by `mutex`.
  mutable std::mutex mutex;
  std::condition_variable stallReleased;
  bool stopping = false;
  std::map<FaultKey, Fault> faults;
  std::map<FaultKey, std::uint64_t> faultChanges;  // counts changes, so stalls see a clear
  std::map<std::string, AccountData> accounts;
  std::map<std::string, Token> tokens;
  long long minClientBuild = 0;
  std::chrono::seconds tokenLifetime{3600};
  std::vector<LoggedRequest> log;

  // The listening server; `lifecycle` orders starts and stops.
  mutable std::mutex lifecycle;
  std::unique_ptr<httplib::Server> server;
  std::thread serverThread;
  std::atomic<int> port{0};

  void start();
  void stop();
  void handle(const httplib::Request& req, httplib::Response& res);
  std::optional<std::pair<FaultKey, Fault>> takeFault(const std::optional<Target>& target,
                                                      const std::string& path);
  bool stall(FaultKey key, std::chrono::seconds seconds);
  void changeFaults(const std::function<void()>& change);

  Reply answer(const std::optional<Target>& target, const httplib::Request& req, DateTime t);
  Reply route(const Target& target, const Json& body, AccountData* user, DateTime t);
  Reply login(const Json& body, DateTime t);
  Reply registration(const Json& body);
  Reply patchConfig(AccountData& user, const std::string& id, const Json& body);
  Reply changePassword(AccountData& user, const Json& body);

  void addAccount(const std::string& userName, const std::string& password, Json registration) {
    AccountData data;
    data.account.userName = userName;
    data.account.registration = std::move(registration);
    setPassword(data, password);
    accounts.emplace(userName, std::move(data));
  }
  static void setPassword(AccountData& data, const std::string& password) {
    data.salt = randomHex(kSaltBytes);
    data.passwordHash = sha256Hex(data.salt, password);
  }
  static bool matches(const AccountData& data, const std::string& password) {
    return sha256Hex(data.salt, password) == data.passwordHash;
  }
  const AccountData* find(const std::string& userName) const {
    const auto it = accounts.find(userName);
    return it == accounts.end() ? nullptr : &it->second;
  }
};

void ProxyServer::Impl::start() {
  auto next = std::make_unique<httplib::Server>();
  // SO_REUSEADDR alone: listening again on the same port must not wait for TIME_WAIT, and no
  // other socket may share the port.
  next->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // One request per connection: an idle kept-alive connection would hold a server thread, and
  // stopping would wait for it.
  next->set_keep_alive_max_count(1);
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

void ProxyServer::Impl::stop() {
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

std::optional<std::pair<ProxyServer::Impl::FaultKey, Fault>> ProxyServer::Impl::takeFault(
    const std::optional<Target>& target, const std::string& path) {
  std::vector<FaultKey> keys;
  if (target) keys.emplace_back(target->route);
  keys.emplace_back(std::nullopt);
  for (const FaultKey& key : keys) {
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

bool ProxyServer::Impl::stall(FaultKey key, std::chrono::seconds seconds) {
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

void ProxyServer::Impl::changeFaults(const std::function<void()>& change) {
  {
    std::lock_guard lock(mutex);
    change();
  }
  stallReleased.notify_all();
}

void ProxyServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Target> target = matchTarget(req.method, pathSegments(req.target));
  std::optional<std::pair<FaultKey, Fault>> fault;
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
    fault = takeFault(target, req.path);
  }

  if (fault && fault->second.kind == Fault::Kind::Stall &&
      !stall(fault->first, fault->second.stallFor)) {
    fault->second = Fault::httpStatus(503);
  }
  if (fault && fault->second.kind == Fault::Kind::HttpStatus) {
    res.status = fault->second.status;
    res.reason = reasonPhrase(fault->second.status);
    res.set_content(htmlErrorPage(fault->second.status), "text/html");
    return;
  }
  if (fault && fault->second.kind == Fault::Kind::NotJson) {
    res.status = 200;
    res.set_content(
        "<html><body><p>Wartungsarbeiten, bitte später erneut versuchen.</p>"
        "</body></html>\n",
        "text/html; charset=utf-8");
    return;
  }

  Reply reply;
  {
    std::lock_guard lock(mutex);
    reply = answer(target, req, now());
  }
  if (fault && fault->second.kind == Fault::Kind::MissingAttribute && reply.body &&
      reply.body->is_object()) {
    reply.body->erase(fault->second.attribute);
  }
  res.status = reply.status;
  res.reason = reasonPhrase(reply.status);
  if (reply.body) res.set_content(jsonText(*reply.body), "application/json; charset=utf-8");
}

Reply ProxyServer::Impl::answer(const std::optional<Target>& target, const httplib::Request& req,
                                DateTime t) {
  if (clientBuild(req.get_header_value("x-client-build")) < minClientBuild) {
    return error(426,
                 "Diese App-Version wird nicht mehr unterstützt. Bitte aktualisiere auf "
                 "Build " +
                     std::to_string(minClientBuild) + " oder neuer.");
  }
  if (!target) return error(404, "Nicht gefunden: " + req.method + " " + req.path);

  std::erase_if(tokens, [&](const auto& e) { return !t.isBefore(e.second.expires); });
  AccountData* user = nullptr;
  if (needsToken(target->route)) {
    const std::string authorization = req.get_header_value("Authorization");
    if (!authorization.starts_with("Bearer ")) return error(401, "Kein Token übermittelt.");
    const auto token = tokens.find(authorization.substr(7));
    if (token == tokens.end()) return error(401, "Token ungültig oder abgelaufen.");
    const auto account = accounts.find(token->second.userName);
    if (account == accounts.end()) return error(401, "Token ungültig oder abgelaufen.");
    user = &account->second;
  }

  Json body;
  if (hasBody(target->route)) {
    const std::string type = lowerAscii(req.get_header_value("Content-Type"));
    if (type.substr(0, type.find(';')) != "application/json") {
      return error(415, "Content-Type application/json erwartet.");
    }
    body = Json::parse(req.body, nullptr, false);
    if (!body.is_object()) return error(400, "Der Inhalt ist kein JSON-Objekt.");
  }
  return route(*target, body, user, t);
}

Reply ProxyServer::Impl::route(const Target& target, const Json& body, AccountData* user,
                               DateTime t) {
  const auto profile = [&]() -> Json* {
    const auto it = user->profiles.find(target.id);
    return it == user->profiles.end() ? nullptr : &*it;
  };
  const Reply unknownProfile = error(404, "AutoProfil " + target.id + " nicht gefunden.");
  switch (target.route) {
    case ProxyRoute::Login:
      return login(body, t);
    case ProxyRoute::Register:
      return registration(body);
    case ProxyRoute::GetProfile: {
      const Json* stored = profile();
      return stored ? Reply{200, *stored} : unknownProfile;
    }
    case ProxyRoute::PutProfile: {
      const auto id = body.find("id");
      if (id != body.end() && *id != target.id) {
        return error(400, "Die ID im Pfad und im Profil unterscheiden sich.");
      }
      user->profiles[target.id] = body;
      return message("AutoProfil gespeichert.");
    }
    case ProxyRoute::PatchConfig:
      return patchConfig(*user, target.id, body);
    case ProxyRoute::PatchAutoInfos: {
      Json* stored = profile();
      if (!stored) return unknownProfile;
      (*stored)["autoInfos"] = body;
      return message("AutoInfos aktualisiert.");
    }
    case ProxyRoute::GetUserIds: {
      Json ids = Json::array();
      for (const auto& [id, _] : user->profiles.items()) ids.push_back(id);
      return {200, Json{{"ownedIDs", ids}}};
    }
    case ProxyRoute::DeleteProfile:
      if (!profile()) return unknownProfile;
      user->profiles.erase(target.id);
      return noContent();
    case ProxyRoute::DeleteUser: {
      const std::string name = user->account.userName;
      std::erase_if(tokens, [&](const auto& e) { return e.second.userName == name; });
      accounts.erase(name);
      return message("Benutzerkonto gelöscht.");
    }
    case ProxyRoute::ApiKey: {
      const auto key = textOf(body, "apiKey");
      if (!key || key->empty()) return error(400, "apiKey fehlt.");
      user->account.apiKey = *key;
      return noContent();
    }
    case ProxyRoute::ChangePassword:
      return changePassword(*user, body);
    case ProxyRoute::SyncToken:
      user->account.notificationSync = body;
      return message("Benachrichtigungseinstellungen gespeichert.");
    case ProxyRoute::ResetToken:
      user->account.notificationReset = body;
      return message("Benachrichtigungseinstellungen zurückgesetzt.");
  }
  return error(404, "Nicht gefunden.");
}

Reply ProxyServer::Impl::login(const Json& body, DateTime t) {
  const auto userName = textOf(body, "username");
  const auto password = textOf(body, "password");
  if (!userName || !password) return error(400, "username und password erwartet.");
  const AccountData* data = find(*userName);
  if (!data || !matches(*data, *password)) {
    return error(401, "Benutzername oder Passwort falsch.");
  }
  const std::string token = randomHex(kTokenBytes);
  tokens[token] = Token{*userName, t.addSeconds(tokenLifetime.count())};
  return {200, Json{{"message", "Anmeldung erfolgreich."}, {"token", token}}};
}

Reply ProxyServer::Impl::registration(const Json& body) {
  const auto userName = textOf(body, "daciaName");
  const auto password = textOf(body, "daciaPasswort");
  if (!userName || userName->empty() || !password || password->empty()) {
    return error(400, "daciaName und daciaPasswort erwartet.");
  }
  if (find(*userName)) return error(409, kUserExists);
  addAccount(*userName, *password, body);
  return message("Benutzer erfolgreich registriert.");
}

Reply ProxyServer::Impl::patchConfig(AccountData& user, const std::string& id, const Json& body) {
  const auto bodyId = body.find("id");
  if (bodyId != body.end() && *bodyId != id) {
    return error(400, "Die ID im Pfad und in der Konfiguration unterscheiden sich.");
  }
  auto stored = user.profiles.find(id);
  if (stored == user.profiles.end()) {
    // A car the server does not know yet starts as a fresh profile with the client's settings.
    AutoProfile fresh = AutoProfile::create();
    fresh.id = id;
    user.profiles[id] = fresh.toJson();
    stored = user.profiles.find(id);
  }
  for (const char* key : kConfigKeys) {
    if (body.contains(key)) (*stored)[key] = body[key];
  }
  return message("Konfiguration aktualisiert.");
}

Reply ProxyServer::Impl::changePassword(AccountData& user, const Json& body) {
  const auto oldPassword = textOf(body, "oldPassword");
  const auto newPassword = textOf(body, "newPassword");
  if (!oldPassword || !newPassword) return error(400, "oldPassword und newPassword erwartet.");
  if (!matches(user, *oldPassword)) return error(400, "Das alte Passwort ist falsch.");
  if (newPassword->empty()) return error(400, "Das neue Passwort darf nicht leer sein.");
  setPassword(user, *newPassword);
  return message("Passwort geändert.");
}

ProxyServer::ProxyServer(int port) : impl_(std::make_unique<Impl>()) {
  impl_->port = port;
  std::lock_guard lock(impl_->lifecycle);
  impl_->start();
}

ProxyServer::~ProxyServer() {
  std::lock_guard lock(impl_->lifecycle);
  impl_->stop();
}

int ProxyServer::port() const {
  return impl_->port;
}

std::string ProxyServer::baseUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port());
}

void ProxyServer::addAccount(const std::string& userName, const std::string& password) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->find(userName)) throw std::invalid_argument("account exists: " + userName);
  impl_->addAccount(userName, password, Json());
}

std::optional<ProxyAccount> ProxyServer::account(const std::string& userName) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::AccountData* data = impl_->find(userName);
  return data ? std::optional<ProxyAccount>(data->account) : std::nullopt;
}

std::vector<std::string> ProxyServer::userNames() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> names;
  for (const auto& [name, _] : impl_->accounts) names.push_back(name);
  return names;
}

bool ProxyServer::passwordMatches(const std::string& userName, const std::string& password) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::AccountData* data = impl_->find(userName);
  return data && Impl::matches(*data, password);
}

std::vector<std::string> ProxyServer::profileIds(const std::string& userName) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> ids;
  if (const Impl::AccountData* data = impl_->find(userName)) {
    for (const auto& [id, _] : data->profiles.items()) ids.push_back(id);
  }
  return ids;
}

std::optional<Json> ProxyServer::profile(const std::string& userName, const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::AccountData* data = impl_->find(userName);
  if (!data || !data->profiles.contains(id)) return std::nullopt;
  return data->profiles.at(id);
}

void ProxyServer::putProfile(const std::string& userName, const Json& profile) {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->accounts.find(userName);
  if (it == impl_->accounts.end()) throw std::out_of_range("no account " + userName);
  it->second.profiles[profile.at("id").get<std::string>()] = profile;
}

void ProxyServer::setMinClientBuild(long long build) {
  std::lock_guard lock(impl_->mutex);
  impl_->minClientBuild = build;
}

void ProxyServer::setTokenLifetime(std::chrono::seconds lifetime) {
  std::lock_guard lock(impl_->mutex);
  impl_->tokenLifetime = lifetime;
}

void ProxyServer::setFault(ProxyRoute route, Fault fault) {
  impl_->changeFaults([&] {
    impl_->faults[route] = std::move(fault);
    ++impl_->faultChanges[route];
  });
}

void ProxyServer::setFaultForAll(Fault fault) {
  impl_->changeFaults([&] {
    impl_->faults[std::nullopt] = std::move(fault);
    ++impl_->faultChanges[std::nullopt];
  });
}

void ProxyServer::clearFault(ProxyRoute route) {
  impl_->changeFaults([&] {
    impl_->faults.erase(route);
    ++impl_->faultChanges[route];
  });
}

void ProxyServer::clearFaults() {
  impl_->changeFaults([&] {
    impl_->faults.clear();
    for (auto& [key, changes] : impl_->faultChanges) ++changes;
  });
}

void ProxyServer::refuseConnections() {
  std::lock_guard lock(impl_->lifecycle);
  impl_->stop();
}

void ProxyServer::acceptConnections() {
  std::lock_guard lock(impl_->lifecycle);
  if (!impl_->server) impl_->start();
}

bool ProxyServer::listening() const {
  std::lock_guard lock(impl_->lifecycle);
  return impl_->server != nullptr;
}

std::vector<LoggedRequest> ProxyServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

void ProxyServer::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

}  // namespace voltaro::sim
