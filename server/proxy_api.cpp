#include "server/proxy_api.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <vector>

#include "core/records/autoprofile.h"
#include "server/password_hash.h"

namespace voltaro::server {

// The requests the server tells apart.
enum class RouteKind {
  Login,           // POST /api/login
  Register,        // POST /api/autoregister
  GetProfile,      // GET /api/autoprofile/{id}
  PutProfile,      // PUT /api/autoprofile/{id}/full
  PatchConfig,     // PATCH /api/autoprofile/{id}/config
  PatchAutoInfos,  // PATCH /api/autoprofile/{id}/autoinfos
  GetUserIds,      // GET /api/getuserdata
  DeleteProfile,   // DELETE /api/getuserdata/{id}
  DeleteUser,      // DELETE /api/deleteuser
  ApiKey,          // PATCH /api/user/apikey
  ChangePassword,  // PUT /api/auth/password
  SyncToken,       // PATCH /api/user/sync-token
  ResetToken,      // PATCH /api/user/reset-token
};

struct ProxyApi::Route {
  RouteKind kind;
  std::string id;  // profile id, decoded
};

namespace {

// The keys of a profile that a configuration upload carries.
constexpr std::array<const char*, 4> kConfigKeys = {"daciaAnmeldedaten", "ladeKlimaKonfig",
                                                    "config", "extern"};
constexpr const char* kInvalidToken = "Token ungültig oder abgelaufen.";

// The decoded segments of a target's path after its leading slash. Empty segments are kept,
// so "//api/login" is no API path; an encoded slash stays inside its segment.
std::vector<std::string> pathSegments(std::string_view target) {
  std::string_view path = target.substr(0, target.find('?'));
  if (path.starts_with('/')) path.remove_prefix(1);
  std::vector<std::string> segments;
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view raw = path.substr(0, slash);
    segments.push_back(
        QUrl::fromPercentEncoding(QByteArray(raw.data(), static_cast<qsizetype>(raw.size())))
            .toStdString());
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

using Route = std::pair<RouteKind, std::string>;

std::optional<Route> matchRoute(const std::string& method, const std::vector<std::string>& s) {
  if (s.size() < 2 || s[0] != "api") return std::nullopt;
  const auto is = [&](const char* m, std::initializer_list<const char*> path) {
    if (method != m || s.size() != path.size() + 1) return false;
    return std::equal(path.begin(), path.end(), s.begin() + 1,
                      [](const char* want, const std::string& got) { return got == want; });
  };
  if (is("POST", {"login"})) return Route{RouteKind::Login, {}};
  if (is("POST", {"autoregister"})) return Route{RouteKind::Register, {}};
  if (is("GET", {"getuserdata"})) return Route{RouteKind::GetUserIds, {}};
  if (is("DELETE", {"deleteuser"})) return Route{RouteKind::DeleteUser, {}};
  if (is("PATCH", {"user", "apikey"})) return Route{RouteKind::ApiKey, {}};
  if (is("PATCH", {"user", "sync-token"})) return Route{RouteKind::SyncToken, {}};
  if (is("PATCH", {"user", "reset-token"})) return Route{RouteKind::ResetToken, {}};
  if (is("PUT", {"auth", "password"})) return Route{RouteKind::ChangePassword, {}};
  if (s[1] == "getuserdata" && s.size() == 3 && method == "DELETE" && !s[2].empty()) {
    return Route{RouteKind::DeleteProfile, s[2]};
  }
  if (s[1] != "autoprofile" || s.size() < 3 || s[2].empty()) return std::nullopt;
  const std::string& id = s[2];
  if (s.size() == 3 && method == "GET") return Route{RouteKind::GetProfile, id};
  if (s.size() != 4) return std::nullopt;
  if (method == "PUT" && s[3] == "full") return Route{RouteKind::PutProfile, id};
  if (method == "PATCH" && s[3] == "config") return Route{RouteKind::PatchConfig, id};
  if (method == "PATCH" && s[3] == "autoinfos") return Route{RouteKind::PatchAutoInfos, id};
  return std::nullopt;
}

bool needsToken(RouteKind kind) {
  return kind != RouteKind::Login && kind != RouteKind::Register;
}

bool hasBody(RouteKind kind) {
  switch (kind) {
    case RouteKind::GetProfile:
    case RouteKind::GetUserIds:
    case RouteKind::DeleteProfile:
    case RouteKind::DeleteUser:
      return false;
    default:
      return true;
  }
}

// A client build from its header: digits only, anything else counts as 0.
long long clientBuild(const std::string& header) {
  long long build = 0;
  const auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), build);
  return ec == std::errc() && end == header.data() + header.size() ? build : 0;
}

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

ApiReply error(int status, const std::string& text) {
  return {status, Json{{"error", text}}};
}

ApiReply message(const std::string& text) {
  return {200, Json{{"message", text}}};
}

ApiReply noContent() {
  return {204, std::nullopt};
}

// A string member of a JSON object, or none.
std::optional<std::string> textOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The id a body names differs from the one in the path.
bool idDiffers(const Json& body, const std::string& id) {
  const auto bodyId = body.find("id");
  return bodyId != body.end() && *bodyId != id;
}

}  // namespace

ProxyApi::ProxyApi(AccountStore& store, const TokenSigner& signer, long long minClientBuild)
    : store_(store), signer_(signer), minClientBuild_(minClientBuild) {}

ApiReply ProxyApi::answer(const ApiRequest& request) {
  if (clientBuild(request.header("x-client-build")) < minClientBuild_) {
    return error(426,
                 "Diese App-Version wird nicht mehr unterstützt. Bitte aktualisiere auf "
                 "Build " +
                     std::to_string(minClientBuild_) + " oder neuer.");
  }
  const auto matched = matchRoute(request.method, pathSegments(request.target));
  if (!matched) {
    const std::string path = request.target.substr(0, request.target.find('?'));
    return error(404, "Nicht gefunden: " + request.method + " " + path);
  }
  return authorised(Route{matched->first, matched->second}, request);
}

ApiReply ProxyApi::authorised(const Route& route, const ApiRequest& request) {
  std::string user;
  if (needsToken(route.kind)) {
    const std::string authorization = request.header("Authorization");
    if (!authorization.starts_with("Bearer ")) return error(401, "Kein Token übermittelt.");
    const auto claims = signer_.verify(authorization.substr(7));
    if (!claims) return error(401, kInvalidToken);
    // A deleted account, or one whose tokens were renewed, no longer honours the token.
    const auto account = store_.account(claims->userName);
    if (!account || account->tokenGeneration != claims->generation) {
      return error(401, kInvalidToken);
    }
    user = claims->userName;
  }
  Json body;
  if (hasBody(route.kind)) {
    const std::string type = lowerAscii(request.header("Content-Type"));
    if (type.substr(0, type.find(';')) != "application/json") {
      return error(415, "Content-Type application/json erwartet.");
    }
    body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return error(400, "Der Inhalt ist kein JSON-Objekt.");
  }
  return withBody(route, user, body);
}

ApiReply ProxyApi::withBody(const Route& route, const std::string& user, const Json& body) {
  const ApiReply unknownProfile = error(404, "AutoProfil " + route.id + " nicht gefunden.");
  switch (route.kind) {
    case RouteKind::Login:
      return login(body);
    case RouteKind::Register:
      return registration(body);
    case RouteKind::GetProfile: {
      const auto stored = store_.profile(user, route.id);
      return stored ? ApiReply{200, *stored} : unknownProfile;
    }
    case RouteKind::PutProfile:
      if (idDiffers(body, route.id)) {
        return error(400, "Die ID im Pfad und im Profil unterscheiden sich.");
      }
      {
        std::lock_guard lock(profileWrites_);
        store_.putProfile(user, route.id, body);
      }
      return message("AutoProfil gespeichert.");
    case RouteKind::PatchConfig:
      if (idDiffers(body, route.id)) {
        return error(400, "Die ID im Pfad und in der Konfiguration unterscheiden sich.");
      }
      return patchProfile(user, route.id, body, true);
    case RouteKind::PatchAutoInfos:
      return patchProfile(user, route.id, body, false);
    case RouteKind::GetUserIds:
      return {200, Json{{"ownedIDs", store_.profileIds(user)}}};
    case RouteKind::DeleteProfile:
      return store_.deleteProfile(user, route.id) ? noContent() : unknownProfile;
    case RouteKind::DeleteUser:
      store_.deleteAccount(user);
      return message("Benutzerkonto gelöscht.");
    case RouteKind::ApiKey: {
      const auto key = textOf(body, "apiKey");
      if (!key || key->empty()) return error(400, "apiKey fehlt.");
      store_.setApiKey(user, *key);
      return noContent();
    }
    case RouteKind::ChangePassword:
      return changePassword(user, body);
    case RouteKind::SyncToken:
      store_.setNotificationSettings(user, NotificationSlot::Sync, body);
      return message("Benachrichtigungseinstellungen gespeichert.");
    case RouteKind::ResetToken:
      store_.setNotificationSettings(user, NotificationSlot::Reset, body);
      return message("Benachrichtigungseinstellungen zurückgesetzt.");
  }
  return error(404, "Nicht gefunden.");
}

ApiReply ProxyApi::login(const Json& body) {
  const auto userName = textOf(body, "username");
  const auto password = textOf(body, "password");
  if (!userName || !password) return error(400, "username und password erwartet.");
  const auto account = store_.account(*userName);
  if (!account) spendPasswordCheckEffort(*password);
  if (!account || !passwordMatches(account->passwordHash, *password)) {
    return error(401, "Benutzername oder Passwort falsch.");
  }
  const std::string token = signer_.issue({*userName, account->tokenGeneration});
  return {200, Json{{"message", "Anmeldung erfolgreich."}, {"token", token}}};
}

// The account is made from the car's sign-in data: its user name and password become the
// account's. Nothing else of the car's sign-in is kept here.
ApiReply ProxyApi::registration(const Json& body) {
  const auto userName = textOf(body, "daciaName");
  const auto password = textOf(body, "daciaPasswort");
  if (!userName || userName->empty() || !password || password->empty()) {
    return error(400, "daciaName und daciaPasswort erwartet.");
  }
  if (!store_.createAccount(*userName, hashPassword(*password))) {
    return error(409, kUserExists);
  }
  return message("Benutzer erfolgreich registriert.");
}

ApiReply ProxyApi::changePassword(const std::string& user, const Json& body) {
  const auto oldPassword = textOf(body, "oldPassword");
  const auto newPassword = textOf(body, "newPassword");
  if (!oldPassword || !newPassword) return error(400, "oldPassword und newPassword erwartet.");
  const auto account = store_.account(user);
  if (!account || !passwordMatches(account->passwordHash, *oldPassword)) {
    return error(400, "Das alte Passwort ist falsch.");
  }
  if (newPassword->empty()) return error(400, "Das neue Passwort darf nicht leer sein.");
  store_.setPasswordHash(user, hashPassword(*newPassword));
  return message("Passwort geändert.");
}

// A configuration upload replaces the profile's configuration keys (a car the server does not
// know yet starts as a fresh profile); a car data upload replaces its "autoInfos".
ApiReply ProxyApi::patchProfile(const std::string& user, const std::string& id, const Json& body,
                                bool configOnly) {
  std::lock_guard lock(profileWrites_);
  auto stored = store_.profile(user, id);
  if (!stored && !configOnly) return error(404, "AutoProfil " + id + " nicht gefunden.");
  if (!stored) {
    AutoProfile fresh = AutoProfile::create();
    fresh.id = id;
    stored = fresh.toJson();
  }
  if (configOnly) {
    for (const char* key : kConfigKeys) {
      if (body.contains(key)) (*stored)[key] = body[key];
    }
  } else {
    (*stored)["autoInfos"] = body;
  }
  store_.putProfile(user, id, *stored);
  return message(configOnly ? "Konfiguration aktualisiert." : "AutoInfos aktualisiert.");
}

}  // namespace voltaro::server
