#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/json_form.h"

namespace voltaro {

// The requests of the proxy server's API, as a server tells them apart (the project's own server
// and the simulated one for tests).
enum class ProxyRoute {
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

// A request's route and the car id in its path (percent-decoded; empty when the route has none).
struct ProxyTarget {
  ProxyRoute route;
  std::string id;
};

// The decoded segments of a target's path after its leading slash. Empty segments are kept,
// so "//api/login" is no API path; an encoded slash stays inside its segment.
std::vector<std::string> proxyPathSegments(std::string_view target);

// The route of `method` and `target` (path with an optional query); nothing for any other.
std::optional<ProxyTarget> matchProxyTarget(const std::string& method, std::string_view target);

// Whether the route is answered only with the account's token (all but sign-in and sign-up).
bool routeNeedsToken(ProxyRoute route);
// Whether the route's request carries a JSON body.
bool routeHasBody(ProxyRoute route);

// A request's body as the servers read it: a JSON object sent as "application/json". What they
// answer otherwise: 415 for another content type, 400 for a body that is no JSON object.
struct ProxyBodyRefusal {
  int status;
  std::string error;
};
struct ProxyBody {
  Json object;
  std::optional<ProxyBodyRefusal> refusal;
};
ProxyBody readProxyBody(const std::string& contentType, const std::string& body);
// A string member of a request body, or none (absent or not a string).
std::optional<std::string> stringMember(const Json& body, const char* key);

// The client's build from its "x-client-build" header: digits only, anything else counts as 0.
long long clientBuildFromHeader(const std::string& header);

}  // namespace voltaro
