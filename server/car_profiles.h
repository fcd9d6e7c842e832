#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/records/json_form.h"
#include "server/account_store.h"
#include "server/secret_sealer.h"

namespace voltaro::server {

// The accounts' car profiles as the API and the automation see them: in clear, while the
// database holds the car cloud's password and sign-in token of each profile only sealed with
// the server's data key. Every write goes through here, one at a time, so a change that reads,
// alters and stores a profile never loses another one made meanwhile.
class CarProfiles {
 public:
  // The fields of a profile's "daciaAnmeldedaten" that are sealed at rest.
  static constexpr const char* kSealedFields[] = {"daciaPasswort", "id_token"};

  CarProfiles(AccountStore& store, const SecretSealer& sealer);

  std::optional<Json> profile(const std::string& userName, const std::string& id);
  void put(const std::string& userName, const std::string& id, const Json& profile);
  // Hands the stored profile (none when there is none) to `change` and stores what it answers
  // (nothing when it answers none), as one step against every other write of this server.
  // Answers whether something was stored.
  bool update(const std::string& userName, const std::string& id,
              const std::function<std::optional<Json>(std::optional<Json>)>& change);

  // Deletes a profile, or an account with all its profiles, in turn with the other writes (a
  // change under way cannot bring them back).
  bool remove(const std::string& userName, const std::string& id);
  bool removeAccount(const std::string& userName);

  // Seals what an earlier version of the server stored in clear; answers how many profiles it
  // sealed.
  int sealClearSecrets();

  AccountStore& store() { return store_; }

 private:
  void putSealed(const std::string& userName, const std::string& id, Json profile);

  AccountStore& store_;
  const SecretSealer& sealer_;
  std::mutex writes_;
};

}  // namespace voltaro::server
