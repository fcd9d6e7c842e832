#include "server/proxy_api.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/support/proxy_routes.h"
#include "server/password_hash.h"

namespace voltaro::server {

namespace {

// The keys of a profile that a configuration upload carries.
constexpr std::array<const char*, 4> kConfigKeys = {"daciaAnmeldedaten", "ladeKlimaKonfig",
                                                    "config", "extern"};
constexpr const char* kInvalidToken = "Token ungültig oder abgelaufen.";

ApiReply noContent() {
  return {204, std::nullopt};
}

// The id a body names differs from the one in the path.
bool idDiffers(const Json& body, const std::string& id) {
  const auto bodyId = body.find("id");
  return bodyId != body.end() && *bodyId != id;
}

// 429 with the wait in whole minutes for the person and in seconds for programs.
ApiReply tooManyAttempts(std::chrono::seconds wait) {
  const long long minutes = (wait.count() + 59) / 60;
  ApiReply reply = error(429, "Zu viele fehlgeschlagene Anmeldeversuche. Bitte versuche es in " +
                                  std::to_string(minutes) +
                                  (minutes == 1 ? " Minute" : " Minuten") + " erneut.");
  reply.headers.emplace_back("Retry-After", std::to_string(wait.count()));
  return reply;
}

}  // namespace

ProxyApi::ProxyApi(CarProfiles& profiles, const TokenSigner& signer, LoginThrottle& throttle,
                   long long minClientBuild)
    : profiles_(profiles),
      store_(profiles.store()),
      signer_(signer),
      throttle_(throttle),
      minClientBuild_(minClientBuild),
      externalControl_(profiles) {}

ApiReply ProxyApi::answer(const ApiRequest& request) {
  // Home automation is no app: it sends no build and is answered whatever the build.
  if (const auto external = matchExternalTarget(request.method, request.target)) {
    return externalControl_.answer(*external, request);
  }
  if (clientBuildFromHeader(request.header("x-client-build")) < minClientBuild_) {
    return error(426,
                 "Diese App-Version wird nicht mehr unterstützt. Bitte aktualisiere auf "
                 "Build " +
                     std::to_string(minClientBuild_) + " oder neuer.");
  }
  const auto matched = matchProxyTarget(request.method, request.target);
  if (!matched) {
    const std::string path = request.target.substr(0, request.target.find('?'));
    return error(404, "Nicht gefunden: " + request.method + " " + path);
  }
  return authorised(*matched, request);
}

ApiReply ProxyApi::authorised(const ProxyTarget& route, const ApiRequest& request) {
  std::string user;
  if (routeNeedsToken(route.route)) {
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
  if (routeHasBody(route.route)) {
    ProxyBody read = readProxyBody(request.header("Content-Type"), request.body);
    if (read.refusal) return error(read.refusal->status, read.refusal->error);
    body = std::move(read.object);
  }
  return withBody(route, user, request, body);
}

ApiReply ProxyApi::withBody(const ProxyTarget& route, const std::string& user,
                            const ApiRequest& request, const Json& body) {
  const ApiReply unknownProfile = error(404, "AutoProfil " + route.id + " nicht gefunden.");
  switch (route.route) {
    case ProxyRoute::Login:
      return login(body, request.clientAddress);
    case ProxyRoute::Register:
      return registration(body);
    case ProxyRoute::GetProfile: {
      const auto stored = profiles_.profile(user, route.id);
      return stored ? ApiReply{200, *stored} : unknownProfile;
    }
    case ProxyRoute::PutProfile:
      if (idDiffers(body, route.id)) {
        return error(400, "Die ID im Pfad und im Profil unterscheiden sich.");
      }
      profiles_.put(user, route.id, body);
      return message("AutoProfil gespeichert.");
    case ProxyRoute::PatchConfig:
      if (idDiffers(body, route.id)) {
        return error(400, "Die ID im Pfad und in der Konfiguration unterscheiden sich.");
      }
      return patchProfile(user, route.id, body, true);
    case ProxyRoute::PatchAutoInfos:
      return patchProfile(user, route.id, body, false);
    case ProxyRoute::GetUserIds:
      return {200, Json{{"ownedIDs", store_.profileIds(user)}}};
    case ProxyRoute::DeleteProfile:
      return profiles_.remove(user, route.id) ? noContent() : unknownProfile;
    case ProxyRoute::DeleteUser:
      profiles_.removeAccount(user);
      return message("Benutzerkonto gelöscht.");
    case ProxyRoute::ApiKey: {
      const auto key = stringMember(body, "apiKey");
      if (!key || key->empty()) return error(400, "apiKey fehlt.");
      if (key->size() < kMinApiKeyLength) {
        return error(
            400, "apiKey muss mindestens " + std::to_string(kMinApiKeyLength) + " Zeichen haben.");
      }
      store_.setApiKey(user, storedApiKey(*key));
      return noContent();
    }
    case ProxyRoute::ChangePassword:
      return changePassword(user, body, request.clientAddress);
    case ProxyRoute::SyncToken:
      store_.setNotificationSettings(user, NotificationSlot::Sync, body);
      return message("Benachrichtigungseinstellungen gespeichert.");
    case ProxyRoute::ResetToken:
      store_.setNotificationSettings(user, NotificationSlot::Reset, body);
      return message("Benachrichtigungseinstellungen zurückgesetzt.");
  }
  return error(404, "Nicht gefunden.");
}

// A refused attempt checks no password and counts as no failure: the wait stays what it was.
ApiReply ProxyApi::login(const Json& body, const std::string& clientAddress) {
  const auto userName = stringMember(body, "username");
  const auto password = stringMember(body, "password");
  if (!userName || !password) return error(400, "username und password erwartet.");
  if (const auto wait = throttle_.refusal(*userName, clientAddress)) return tooManyAttempts(*wait);
  const auto account = store_.account(*userName);
  if (!account) spendPasswordCheckEffort(*password);
  if (!account || !passwordMatches(account->passwordHash, *password)) {
    throttle_.recordFailure(*userName, clientAddress);
    return error(401, "Benutzername oder Passwort falsch.");
  }
  throttle_.recordSuccess(*userName);
  const std::string token = signer_.issue({*userName, account->tokenGeneration});
  return {200, Json{{"message", "Anmeldung erfolgreich."}, {"token", token}}};
}

// The account is made from the car's sign-in data: its user name and password become the
// account's. Nothing else of the car's sign-in is kept here.
ApiReply ProxyApi::registration(const Json& body) {
  const auto userName = stringMember(body, "daciaName");
  const auto password = stringMember(body, "daciaPasswort");
  if (!userName || userName->empty() || !password || password->empty()) {
    return error(400, "daciaName und daciaPasswort erwartet.");
  }
  if (!store_.createAccount(*userName, hashPassword(*password))) {
    return error(409, kUserExists);
  }
  return message("Benutzer erfolgreich registriert.");
}

// The old password is checked like a sign-in's, throttled alike: a token alone must not allow
// guessing the password (which is the car's sign-in password too).
ApiReply ProxyApi::changePassword(const std::string& user, const Json& body,
                                  const std::string& clientAddress) {
  const auto oldPassword = stringMember(body, "oldPassword");
  const auto newPassword = stringMember(body, "newPassword");
  if (!oldPassword || !newPassword) return error(400, "oldPassword und newPassword erwartet.");
  if (const auto wait = throttle_.refusal(user, clientAddress)) return tooManyAttempts(*wait);
  const auto account = store_.account(user);
  if (!account || !passwordMatches(account->passwordHash, *oldPassword)) {
    throttle_.recordFailure(user, clientAddress);
    return error(400, "Das alte Passwort ist falsch.");
  }
  throttle_.recordSuccess(user);
  if (newPassword->empty()) return error(400, "Das neue Passwort darf nicht leer sein.");
  store_.setPasswordHash(user, hashPassword(*newPassword));
  return message("Passwort geändert.");
}

// A configuration upload replaces the profile's configuration keys (a car the server does not
// know yet starts as a fresh profile); a car data upload replaces its "autoInfos". A charge
// request from outside that the automation has not taken yet stays pending: a device's upload
// of its settings does not withdraw it.
ApiReply ProxyApi::patchProfile(const std::string& user, const std::string& id, const Json& body,
                                bool configOnly) {
  const bool stored = profiles_.update(user, id, [&](std::optional<Json> profile) {
    if (!profile && !configOnly) return std::optional<Json>();
    if (!profile) {
      AutoProfile fresh = AutoProfile::create();
      fresh.id = id;
      profile = fresh.toJson();
    }
    if (configOnly) {
      const Json pending = (*profile)["extern"];
      for (const char* key : kConfigKeys) {
        if (body.contains(key)) (*profile)[key] = body[key];
      }
      keepPendingExternalRequests(pending, (*profile)["extern"]);
    } else {
      (*profile)["autoInfos"] = body;
    }
    return profile;
  });
  if (!stored) return error(404, "AutoProfil " + id + " nicht gefunden.");
  return message(configOnly ? "Konfiguration aktualisiert." : "AutoInfos aktualisiert.");
}

}  // namespace voltaro::server
