#pragma once

#include <optional>
#include <string>

#include "core/records/json_form.h"
#include "server/api_types.h"
#include "server/car_profiles.h"

namespace voltaro::server {

// The header that carries the account's API key. A key is never taken from the address: an
// address ends up in logs and browser histories.
inline constexpr const char* kApiKeyHeader = "X-Api-Key";
// Shorter keys are refused when uploaded: the app makes keys of 32 characters.
inline constexpr size_t kMinApiKeyLength = 16;

// How an API key is kept: only its BLAKE2b digest, so the database does not hold a key that
// starts and stops the car.
std::string storedApiKey(const std::string& key);

// A charge request from outside: POST /api/extern/{id}/start or /api/extern/{id}/stop.
struct ExternalTarget {
  std::string id;
  bool start = false;
  bool hasQuery = false;
};
std::optional<ExternalTarget> matchExternalTarget(const std::string& method,
                                                  const std::string& target);

// The requests still pending in `pending` ("ladenStart", "ladenStop" true) kept in `uploaded`.
void keepPendingExternalRequests(const Json& pending, Json& uploaded);

// External charge control for home-automation systems: with the account's API key in the
// header, a request to start or stop charging becomes the car's external request, which the
// server's automation takes in its next pass, as the car's own cycle would. Refused when the
// key is wrong, the car is not the key's account's, does not allow external control, or is
// not run by this server.
class ExternalControl {
 public:
  explicit ExternalControl(CarProfiles& profiles) : profiles_(profiles) {}

  ApiReply answer(const ExternalTarget& target, const ApiRequest& request);

 private:
  // The account with this key that has the car; none when no account has both.
  std::optional<std::string> ownerOf(const std::string& id, const std::string& key);

  CarProfiles& profiles_;
};

}  // namespace voltaro::server
