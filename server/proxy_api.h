#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/json_form.h"
#include "core/support/proxy_routes.h"
#include "server/account_store.h"
#include "server/login_throttle.h"
#include "server/token_signer.h"

namespace voltaro::server {

// A request as the HTTP layer hands it over.
struct ApiRequest {
  std::string method;
  std::string target;                              // path with query, still percent-encoded
  std::function<std::string(const char*)> header;  // empty when absent
  std::string body;
  std::string clientAddress;  // as the sign-in throttle counts it
};

// An answer: a status with a JSON body, or none (204).
struct ApiReply {
  int status = 200;
  std::optional<Json> body;
  std::vector<std::pair<std::string, std::string>> headers{};
};

// The proxy server's REST API for the program's proxy client: accounts made by the car's
// sign-in registration, signed sign-in tokens (sign-ins throttled per account and address), and
// each account's car profiles; every profile is reachable only with a token of its own account.
// Answers carry "message" on success and "error" on failure, in the texts the client shows.
class ProxyApi {
 public:
  static constexpr const char* kUserExists = "Benutzer existiert bereits.";

  // Requests whose "x-client-build" is below `minClientBuild` get 426 (a missing or
  // non-numeric header counts as 0).
  ProxyApi(AccountStore& store, const TokenSigner& signer, LoginThrottle& throttle,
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

  AccountStore& store_;
  const TokenSigner& signer_;
  LoginThrottle& throttle_;
  long long minClientBuild_;
  // Profile writes read, change and store the whole profile: one at a time.
  std::mutex profileWrites_;
};

}  // namespace voltaro::server
