#include "server/external_control.h"

#include <sodium.h>

#include <stdexcept>

#include "core/support/proxy_routes.h"

namespace voltaro::server {
namespace {

constexpr const char* kKeyInAddress =
    "Der API-Key gehört in den Header X-Api-Key, nie in die Adresse.";
constexpr const char* kWrongKey = "API-Key fehlt oder ist falsch.";
constexpr const char* kNotAllowed = "Externe Ladesteuerung ist für dieses Auto nicht erlaubt.";
constexpr const char* kNotServed = "Dieses Auto wird nicht über den Proxy gesteuert.";
constexpr const char* kRequestKeys[] = {"ladenStart", "ladenStop"};

bool flag(const Json& profile, const char* record, const char* field) {
  const auto it = profile.find(record);
  if (it == profile.end() || !it->is_object()) return false;
  const auto value = it->find(field);
  return value != it->end() && value->is_boolean() && value->get<bool>();
}

}  // namespace

std::string storedApiKey(const std::string& key) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), nullptr, 0);
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string("blake2b:") + hex;
}

std::optional<ExternalTarget> matchExternalTarget(const std::string& method,
                                                  const std::string& target) {
  const auto segments = proxyPathSegments(target);
  if (method != "POST" || segments.size() != 4 || segments[0] != "api" || segments[1] != "extern" ||
      segments[2].empty()) {
    return std::nullopt;
  }
  if (segments[3] != "start" && segments[3] != "stop") return std::nullopt;
  return ExternalTarget{segments[2], segments[3] == "start", target.find('?') != std::string::npos};
}

void keepPendingExternalRequests(const Json& pending, Json& uploaded) {
  if (!pending.is_object() || !uploaded.is_object()) return;
  for (const char* key : kRequestKeys) {
    if (pending.value(key, false)) uploaded[key] = true;
  }
}

std::optional<std::string> ExternalControl::ownerOf(const std::string& id, const std::string& key) {
  AccountStore& store = profiles_.store();
  for (const std::string& user : store.accountsWithApiKey(storedApiKey(key))) {
    if (store.profile(user, id)) return user;
  }
  return std::nullopt;
}

ApiReply ExternalControl::answer(const ExternalTarget& target, const ApiRequest& request) {
  if (target.hasQuery) return error(400, kKeyInAddress);
  const std::string key = request.header(kApiKeyHeader);
  if (key.size() < kMinApiKeyLength) return error(401, kWrongKey);
  const auto owner = ownerOf(target.id, key);
  if (!owner) return error(401, kWrongKey);

  std::optional<ApiReply> refusal;
  profiles_.update(*owner, target.id, [&](std::optional<Json> profile) -> std::optional<Json> {
    if (!profile) {
      refusal = error(401, kWrongKey);
    } else if (!flag(*profile, "ladeKlimaKonfig", "externErlaubt")) {
      refusal = error(403, kNotAllowed);
    } else if (!flag(*profile, "config", "proxyBenutzen")) {
      refusal = error(409, kNotServed);
    }
    if (refusal) return std::nullopt;
    // The newer request replaces one still pending: the car ends as last asked.
    Json& requests = (*profile)["extern"];
    requests["ladenStart"] = target.start;
    requests["ladenStop"] = !target.start;
    return profile;
  });
  if (refusal) return *refusal;
  return message(target.start ? "Ladestart angefordert." : "Ladestopp angefordert.");
}

}  // namespace voltaro::server
