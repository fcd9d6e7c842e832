/*
 * Stands between callers and AccountStore for car profiles: it seals the sign-in record's secret
 * fields with SecretSealer on every write and opens them on every read. Each value is sealed
 * against its account, car and field, so it opens only in that same place. Writes are serialised
 * by writes_, so another write through this object cannot interleave with update's read, change
 * and write. sealClearSecrets stores again every profile that still holds a clear value.
 */
#include "server/car_profiles.h"

namespace voltaro::server {
namespace {

// What a sealed value is bound to: its account, its car and its field.
std::string sealContext(const std::string& userName, const std::string& id, const char* field) {
  // For example, user u, car 7 and field f give "u\n7\nf".
  return userName + '\n' + id + '\n' + field;
}

// The profile's sign-in record, when it has one to seal or open.
Json* signInRecord(Json& profile) {
  const auto it = profile.find("daciaAnmeldedaten");
  // Only an object counts; a missing record or one of another type means nothing is sealed or
  // opened.
  return it != profile.end() && it->is_object() ? &*it : nullptr;
}

// Whether a stored profile holds a secret in clear.
bool holdsClearSecret(Json& stored) {
  const Json* signIn = signInRecord(stored);
  if (!signIn) return false;
  for (const char* field : CarProfiles::kSealedFields) {
    const auto value = signIn->find(field);
    // Only string values are checked; a value of any other type is never counted as clear.
    if (value != signIn->end() && value->is_string() &&
        !SecretSealer::isSealed(value->get<std::string>())) {
      return true;
    }
  }
  return false;
}

}  // namespace

CarProfiles::CarProfiles(AccountStore& store, const SecretSealer& sealer)
    : store_(store), sealer_(sealer) {}

std::optional<Json> CarProfiles::profile(const std::string& userName, const std::string& id) {
  // Reads take no lock, so a read may run while a write is in progress.
  auto stored = store_.profile(userName, id);
  if (!stored) return std::nullopt;
  if (Json* signIn = signInRecord(*stored)) {
    for (const char* field : kSealedFields) {
      const auto value = signIn->find(field);
      if (value == signIn->end() || !value->is_string()) continue;
      const std::string text = value->get<std::string>();
      if (!SecretSealer::isSealed(text)) continue;
      // A value sealed under another key (a lost key file) is gone: the owner signs in anew.
      *value = sealer_.open(text, sealContext(userName, id, field)).value_or("");
    }
  }
  return stored;
}

void CarProfiles::putSealed(const std::string& userName, const std::string& id, Json profile) {
  if (Json* signIn = signInRecord(profile)) {
    for (const char* field : kSealedFields) {
      const auto value = signIn->find(field);
      if (value == signIn->end() || !value->is_string()) continue;
      *value = sealer_.seal(value->get<std::string>(), sealContext(userName, id, field));
    }
  }
  store_.putProfile(userName, id, profile);
}

void CarProfiles::put(const std::string& userName, const std::string& id, const Json& profile) {
  std::lock_guard lock(writes_);
  putSealed(userName, id, profile);
}

bool CarProfiles::update(const std::string& userName, const std::string& id,
                         const std::function<std::optional<Json>(std::optional<Json>)>& change) {
  std::lock_guard lock(writes_);
  // The change sees the opened profile, or none when it is missing; returning none writes nothing
  // and gives false.
  auto changed = change(profile(userName, id));
  if (!changed) return false;
  putSealed(userName, id, std::move(*changed));
  return true;
}

bool CarProfiles::remove(const std::string& userName, const std::string& id) {
  std::lock_guard lock(writes_);
  return store_.deleteProfile(userName, id);
}

bool CarProfiles::removeAccount(const std::string& userName) {
  std::lock_guard lock(writes_);
  return store_.deleteAccount(userName);
}

int CarProfiles::sealClearSecrets() {
  int sealed = 0;
  for (const ProfileKey& key : store_.allProfiles()) {
    auto stored = store_.profile(key.userName, key.id);
    if (!stored || !holdsClearSecret(*stored)) continue;
    // The identity change makes update open the profile and seal it again, under writes_ like any
    // other write.
    if (update(key.userName, key.id, [](std::optional<Json> profile) { return profile; })) {
      ++sealed;
    }
  }
  // A checkpoint runs only when something was sealed, so the clear values left in SQLite's log are
  // written over.
  if (sealed > 0) store_.forgetReplacedContent();
  return sealed;
}

}  // namespace voltaro::server
