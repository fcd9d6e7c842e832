#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The client's build from its "x-client-build" header: digits only, anything else counts as 0.
long long clientBuildFromHeader(const std::string& header);

}  // namespace voltaro
