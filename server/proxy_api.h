#pragma once

#include <optional>
#include <string>

#include "core/records/json_form.h"
#include "core/support/proxy_routes.h"
#include "server/account_store.h"
#include "server/api_types.h"
#include "server/car_profiles.h"
#include "server/external_control.h"
#include "server/login_throttle.h"
#include "server/token_signer.h"

namespace voltaro::server {

// The proxy server's REST API for the program's proxy client: accounts made by the car's
// sign-in registration, signed sign-in tokens (sign-ins throttled per account and address), and
// each account's car profiles; every profile is reachable only with a token of its own account.
// Answers carry "message" on success and "error" on failure, in the texts the client shows.
class ProxyApi {
 public:
  static constexpr const char* kUserExists = "Benutzer existiert bereits.";

  // Requests whose "x-client-build" is below `minClientBuild` get 426 (a missing or
  // non-numeric header counts as 0).
  // The profiles are read and written through `profiles`, which seals their secrets.
  ProxyApi(CarProfiles& profiles, const TokenSigner& signer, LoginThrottle& throttle,
           long long minClientBuild);

  ApiReply answer(const ApiRequest& request);

 private:
  ApiReply authorised(const ProxyTarget& route, const ApiRequest& request);
  ApiReply withBody(const ProxyTarget& route, const std::string& user, const ApiRequest& request,
                    const Json& body);
  ApiReply login(const Json& body, const std::string& clientAddress);
  ApiReply registration(const Json& body);
  ApiReply changePassword(const std::string& user, const Json& body,
                          const std::string& clientAddress);
  ApiReply patchProfile(const std::string& user, const std::string& id, const Json& body,
                        bool configOnly);

  CarProfiles& profiles_;
  AccountStore& store_;
  const TokenSigner& signer_;
  LoginThrottle& throttle_;
  long long minClientBuild_;
  ExternalControl externalControl_;
};

}  // namespace voltaro::server
