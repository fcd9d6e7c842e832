/*
 * Simulates the proxy server in memory: accounts with salted SHA-256 password hashes, bearer
 * tokens that expire, and each account's car profiles kept as JSON. A request passes through
 * route(), which matches method and target and hands the base server the route number used for
 * faults, together with a callable that later locks the mutex and calls Impl::answer. answer
 * checks the client build, rejects unknown paths, drops expired tokens, authenticates and reads
 * the body, then Impl::route dispatches to login, registration, patchConfig, changePassword or an
 * inline case. The test-facing accessors take the same mutex, so they may run while requests are
 * served.
 */
#include "sim/proxy_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>

#include "core/records/autoprofile.h"

namespace voltaro::sim {
namespace {

// 16 random bytes, stored as a 32-character hex salt.
constexpr int kSaltBytes = 16;
// 32 random bytes, handed out as a 64-character hex token.
constexpr int kTokenBytes = 32;
// The keys of a profile that a configuration upload carries.
constexpr std::array<const char*, 4> kConfigKeys = {"daciaAnmeldedaten", "ladeKlimaKonfig",
                                                    "config", "extern"};

// Two lowercase hex digits per byte, high nibble first, so 0xA7 becomes "a7".
std::string hex(const unsigned char* bytes, size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xf];
  }
  return out;
}

// The result has twice `count` characters; throws when OpenSSL cannot supply random bytes.
std::string randomHex(int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count));
  if (RAND_bytes(bytes.data(), count) != 1) throw std::runtime_error("no random bytes");
  return hex(bytes.data(), bytes.size());
}

// Hashes the hex salt text followed by the password, giving 64 hex characters for SHA-256's
// 32-byte digest.
std::string sha256Hex(const std::string& salt, const std::string& password) {
  const std::string input = salt + password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return hex(digest, length);
}

Reply error(int status, const std::string& text) {
  return {status, Json{{"error", text}}};
}

Reply message(const std::string& text) {
  return {200, Json{{"message", text}}};
}

// A 204 reply carries no body at all.
Reply noContent() {
  return {204, std::nullopt};
}

}  // namespace

struct ProxyServer::Impl {
  struct AccountData {
    ProxyAccount account;
    std::string salt;
    std::string passwordHash;
    Json profiles = Json::object();  // id -> profile, in the order of first upload
  };
  // A token stays valid until `expires`, measured on the clock passed to answer.
  struct Token {
    std::string userName;
    DateTime expires;
  };
  // The server's state, guarded by `mutex`.
  mutable std::mutex mutex;
  // Keyed by user name; std::map keeps userNames() sorted.
  std::map<std::string, AccountData> accounts;
  std::map<std::string, Token> tokens;
  // Requests whose x-client-build header yields a lower build are refused with 426.
  long long minClientBuild = 0;
  // Read at login time only, so a change affects tokens issued afterwards.
  std::chrono::seconds tokenLifetime{3600};

  Reply answer(const std::optional<ProxyTarget>& target, const httplib::Request& req, DateTime t);
  Reply route(const ProxyTarget& target, const Json& body, AccountData* user, DateTime t);
  Reply login(const Json& body, DateTime t);
  Reply registration(const Json& body);
  Reply patchConfig(AccountData& user, const std::string& id, const Json& body);
  Reply changePassword(AccountData& user, const Json& body);

  // Does not check for an existing name, and emplace would keep the old entry; both callers call
  // find first.
  void addAccount(const std::string& userName, const std::string& password, Json registration) {
    AccountData data;
    data.account.userName = userName;
    data.account.registration = std::move(registration);
    setPassword(data, password);
    accounts.emplace(userName, std::move(data));
  }
  // Draws a new salt each time, so setting the same password again stores a different hash.
  static void setPassword(AccountData& data, const std::string& password) {
    data.salt = randomHex(kSaltBytes);
    data.passwordHash = sha256Hex(data.salt, password);
  }
  static bool matches(const AccountData& data, const std::string& password) {
    return sha256Hex(data.salt, password) == data.passwordHash;
  }
  // The pointer refers into `accounts` and stays valid until that entry is erased.
  const AccountData* find(const std::string& userName) const {
    const auto it = accounts.find(userName);
    return it == accounts.end() ? nullptr : &it->second;
  }
};

Reply ProxyServer::Impl::answer(const std::optional<ProxyTarget>& target,
                                const httplib::Request& req, DateTime t) {
  // Checked before the 404, so an outdated client gets 426 even on an unknown path.
  if (clientBuildFromHeader(req.get_header_value("x-client-build")) < minClientBuild) {
    return error(426,
                 "Diese App-Version wird nicht mehr unterstützt. Bitte aktualisiere auf "
                 "Build " +
                     std::to_string(minClientBuild) + " oder neuer.");
  }
  if (!target) return error(404, "Nicht gefunden: " + req.method + " " + req.path);

  // Purged on every request; a token is already invalid at its exact expiry, e.g. issued at 10:00
  // with 3600 s it is refused at 11:00:00.
  std::erase_if(tokens, [&](const auto& e) { return !t.isBefore(e.second.expires); });
  AccountData* user = nullptr;
  if (routeNeedsToken(target->route)) {
    const std::string authorization = req.get_header_value("Authorization");
    if (!authorization.starts_with("Bearer ")) return error(401, "Kein Token übermittelt.");
    // Skips the 7 characters of "Bearer " to get the token itself.
    const auto token = tokens.find(authorization.substr(7));
    if (token == tokens.end()) return error(401, "Token ungültig oder abgelaufen.");
    const auto account = accounts.find(token->second.userName);
    // Guards against a token that outlives its account.
    if (account == accounts.end()) return error(401, "Token ungültig oder abgelaufen.");
    user = &account->second;
  }

  Json body;
  if (routeHasBody(target->route)) {
    // readProxyBody decides status and message of any refusal, which is passed through unchanged.
    ProxyBody read = readProxyBody(req.get_header_value("Content-Type"), req.body);
    if (read.refusal) return error(read.refusal->status, read.refusal->error);
    body = std::move(read.object);
  }
  return route(*target, body, user, t);
}

Reply ProxyServer::Impl::route(const ProxyTarget& target, const Json& body, AccountData* user,
                               DateTime t) {
  // Looks up target.id among the user's profiles, giving a pointer into the JSON object or null.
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
      // The body may omit its id; if present it must equal the id in the path.
      if (id != body.end() && *id != target.id) {
        return error(400, "Die ID im Pfad und im Profil unterscheiden sich.");
      }
      // Replaces the whole profile, creating it when absent.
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
      // Copied first because `user` points into the map entry erased below.
      const std::string name = user->account.userName;
      // Removes every token of the account, so later calls with them get 401.
      std::erase_if(tokens, [&](const auto& e) { return e.second.userName == name; });
      accounts.erase(name);
      return message("Benutzerkonto gelöscht.");
    }
    case ProxyRoute::ApiKey: {
      const auto key = stringMember(body, "apiKey");
      // A missing and an empty key are refused alike.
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
  // Reached only for a route value outside the cases above.
  return error(404, "Nicht gefunden.");
}

Reply ProxyServer::Impl::login(const Json& body, DateTime t) {
  const auto userName = stringMember(body, "username");
  const auto password = stringMember(body, "password");
  if (!userName || !password) return error(400, "username und password erwartet.");
  const AccountData* data = find(*userName);
  // Unknown user and wrong password get the same answer.
  if (!data || !matches(*data, *password)) {
    return error(401, "Benutzername oder Passwort falsch.");
  }
  const std::string token = randomHex(kTokenBytes);
  // Each login adds a new token; earlier ones stay valid until they expire.
  tokens[token] = Token{*userName, t.addSeconds(tokenLifetime.count())};
  return {200, Json{{"message", "Anmeldung erfolgreich."}, {"token", token}}};
}

Reply ProxyServer::Impl::registration(const Json& body) {
  const auto userName = stringMember(body, "daciaName");
  const auto password = stringMember(body, "daciaPasswort");
  if (!userName || userName->empty() || !password || password->empty()) {
    return error(400, "daciaName und daciaPasswort erwartet.");
  }
  if (find(*userName)) return error(409, kUserExists);
  // The whole registration body is kept as the account's registration record.
  addAccount(*userName, *password, body);
  return message("Benutzer erfolgreich registriert.");
}

Reply ProxyServer::Impl::patchConfig(AccountData& user, const std::string& id, const Json& body) {
  const auto bodyId = body.find("id");
  if (bodyId != body.end() && *bodyId != id) {
    return error(400, "Die ID im Pfad und in der Konfiguration unterscheiden sich.");
  }
  // Without this, patching a car not yet uploaded would have no profile to write into.
  auto stored = user.profiles.find(id);
  if (stored == user.profiles.end()) {
    // A car the server does not know yet starts as a fresh profile with the client's settings.
    AutoProfile fresh = AutoProfile::create();
    fresh.id = id;
    user.profiles[id] = fresh.toJson();
    stored = user.profiles.find(id);
  }
  // Only these four keys are copied; any other member of the body is ignored.
  for (const char* key : kConfigKeys) {
    if (body.contains(key)) (*stored)[key] = body[key];
  }
  return message("Konfiguration aktualisiert.");
}

Reply ProxyServer::Impl::changePassword(AccountData& user, const Json& body) {
  const auto oldPassword = stringMember(body, "oldPassword");
  const auto newPassword = stringMember(body, "newPassword");
  if (!oldPassword || !newPassword) return error(400, "oldPassword und newPassword erwartet.");
  // The old password is checked before the new one's emptiness, and a wrong one yields 400, not
  // 401.
  if (!matches(user, *oldPassword)) return error(400, "Das alte Passwort ist falsch.");
  if (newPassword->empty()) return error(400, "Das neue Passwort darf nicht leer sein.");
  setPassword(user, *newPassword);
  return message("Passwort geändert.");
}

ProxyServer::ProxyServer(int port)
    : SimServer(Style{.keepAliveSeconds = 0,
                      .errorNote = "",
                      .notJsonPage =
                          "<html><body><p>Wartungsarbeiten, bitte später erneut versuchen.</p>"
                          "</body></html>\n"}),
      impl_(std::make_unique<Impl>()) {
  // Started only after impl_ exists, since request callables use it.
  startServing(port);
}

ProxyServer::~ProxyServer() {
  // Stops serving in the body, before impl_ is destroyed with the members, so no request runs on
  // freed state.
  stopServing();
}

// An unmatched target gets no route number, so only the all-routes fault can apply to it; the
// callable reads the clock when it runs, not when matched.
SimServer::Routed ProxyServer::route(const httplib::Request& req) {
  const std::optional<ProxyTarget> target = matchProxyTarget(req.method, req.target);
  std::optional<int> number;
  if (target) number = static_cast<int>(target->route);
  return {number, [this, &req, target] {
            std::lock_guard lock(impl_->mutex);
            return impl_->answer(target, req, nowUtc());
          }};
}

void ProxyServer::addAccount(const std::string& userName, const std::string& password) {
  std::lock_guard lock(impl_->mutex);
  // Unlike registration, which answers 409, a duplicate here throws; the account gets an empty
  // registration record.
  if (impl_->find(userName)) throw std::invalid_argument("account exists: " + userName);
  impl_->addAccount(userName, password, Json());
}

// Returns a copy, so later requests do not change what the caller holds.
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

// The profile needs a string "id" member, otherwise at() or get() throws; an existing profile with
// that id is replaced.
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

// Faults are keyed by the route's enum value, the same number route() reports.
void ProxyServer::setFault(ProxyRoute route, Fault fault) {
  setFaultAt(static_cast<int>(route), std::move(fault));
}

void ProxyServer::setFaultForAll(Fault fault) {
  setFaultAt(kAllRoutes, std::move(fault));
}

void ProxyServer::clearFault(ProxyRoute route) {
  clearFaultAt(static_cast<int>(route));
}

}  // namespace voltaro::sim
