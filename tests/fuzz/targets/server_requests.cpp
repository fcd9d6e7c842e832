// voltaro-server's API for any request a client on the network may send: every route with a
// valid, a forged or no token, any car id and any body, and the external charge control with
// any key. The answer is never an exception (which the HTTP layer could only turn into a bare
// 500), every refusal carries an "error" text, and every other body is a JSON object.
#include <QTemporaryDir>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "server/account_store.h"
#include "server/car_profiles.h"
#include "server/database_location.h"
#include "server/login_throttle.h"
#include "server/password_hash.h"
#include "server/proxy_api.h"
#include "server/secret_sealer.h"
#include "server/token_signer.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using namespace voltaro::server;

struct Route {
  const char* method;
  const char* path;  // "{id}" stands for the car id taken from the input
};
constexpr Route kRoutes[] = {
    {"POST", "/api/login"},
    {"POST", "/api/autoregister"},
    {"GET", "/api/getuserdata"},
    {"DELETE", "/api/getuserdata/{id}"},
    {"GET", "/api/autoprofile/{id}"},
    {"PUT", "/api/autoprofile/{id}/full"},
    {"PATCH", "/api/autoprofile/{id}/config"},
    {"PATCH", "/api/autoprofile/{id}/autoinfos"},
    {"PATCH", "/api/user/apikey"},
    {"PATCH", "/api/user/sync-token"},
    {"PATCH", "/api/user/reset-token"},
    {"PUT", "/api/auth/password"},
    {"DELETE", "/api/deleteuser"},
    {"GET", "{id}"},  // a target made of the input alone
    {"POST", "/api/extern/{id}/start"},
    {"POST", "/api/extern/{id}/stop"},
};
constexpr const char* kOwner = "owner@example.com";

// One account with a profile, and a token of it, for the whole run.
struct Server {
  Server()
      : store(parseDatabaseLocation(folder.filePath("server.sqlite").toStdString())),
        sealer(SecretSealer::fromKeyFile(folder.filePath("server.data-key").toStdString())),
        profiles(store, sealer),
        signer("fuzz-key-0123456789abcdef0123456789", std::chrono::hours(1)),
        // No refusals for failed sign-ins: every input reaches the password check.
        throttle(ThrottleLimits{1 << 30, 1 << 30, std::chrono::seconds(1)}),
        api(profiles, signer, throttle, 100) {
    store.createAccount(kOwner, hashPassword("Geheim-1"));
    const auto account = store.account(kOwner);
    token = signer.issue({kOwner, account->tokenGeneration});
    store.putProfile(kOwner, "VF1FUZZ", voltaro::Json{{"id", "VF1FUZZ"}});
  }
  QTemporaryDir folder;
  AccountStore store;
  SecretSealer sealer;
  CarProfiles profiles;
  TokenSigner signer;
  LoginThrottle throttle;
  ProxyApi api;
  std::string token;
};

Server& server() {
  voltaro::fuzz::ensureApplication();
  static auto* made = new Server;
  return *made;
}

std::string replaced(std::string path, const std::string& id) {
  const size_t at = path.find("{id}");
  return at == std::string::npos ? path : path.replace(at, 4, id);
}

}  // namespace

VOLTARO_FUZZ_TARGET(server_requests) {
  // Two choice bytes: the route, and the token with the client build; then the car id up to
  // the first line break, and the body after it.
  const auto routePick = voltaro::fuzz::split(data, size);
  const auto tokenPick = voltaro::fuzz::split(routePick.text);
  const std::string& rest = tokenPick.text;
  const size_t lineBreak = rest.find('\n');
  const std::string id = rest.substr(0, lineBreak);
  const std::string body = lineBreak == std::string::npos ? "" : rest.substr(lineBreak + 1);

  Server& s = server();
  const Route& route = kRoutes[routePick.choice % std::size(kRoutes)];
  const std::string tokens[] = {"", "Bearer " + s.token, "Bearer " + id, id};
  const std::string authorization = tokens[tokenPick.choice % std::size(tokens)];
  const std::string build = (tokenPick.choice & 0x10) != 0 ? "99" : "176";
  ApiRequest request;
  request.method = route.method;
  request.target = replaced(route.path, id);
  request.header = [&](const char* name) -> std::string {
    const std::string n = name;
    if (n == "Authorization") return authorization;
    if (n == "x-client-build") return build;
    if (n == "X-Api-Key") return id;
    return {};
  };
  request.body = body;
  request.clientAddress = "192.0.2.7";

  ApiReply reply;
  try {
    reply = s.api.answer(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s %s threw: %s\n", route.method, request.target.c_str(), e.what());
    voltaro::fuzz::require(false, "the API answers every request");
  }
  voltaro::fuzz::require(reply.status >= 200 && reply.status <= 599, "an HTTP status");
  if (reply.status >= 400) {
    voltaro::fuzz::require(reply.body && reply.body->is_object() && reply.body->contains("error") &&
                               (*reply.body)["error"].is_string(),
                           "a refusal says why in \"error\"");
  } else if (reply.body) {
    voltaro::fuzz::require(reply.body->is_object(), "an answer is a JSON object");
  }
  return 0;
}
