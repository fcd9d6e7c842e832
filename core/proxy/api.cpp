/*
 * Implements the proxy client. Each public operation names an endpoint description and a body.
 * call() checks the token rule, send() builds the URL and headers, and readAnswer turns the status
 * and body into a Result. A returned token or a logout-on-success is then applied. The JWT lives
 * in `token`, and setJwtToken bumps a generation counter so that an earlier _loadJwtToken cannot
 * overwrite a newer token.
 */
#include "core/proxy/api.h"

#include "core/proxy/api_endpoints.h"
#include "core/support/detach.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

constexpr const char* kNotLoggedIn = "Nicht angemeldet. Kein Token vorhanden.";
constexpr const char* kCommunicationError = "Fehler bei der Kommunikation mit dem Server: ";
constexpr const char* kJsonType = "application/json";
constexpr const char* kJsonBodyType = "application/json; charset=utf-8";

// The endpoint's path with the car's id put in, percent-encoded.
std::string endpointPath(const ProxyEndpoint& endpoint, const std::string& id) {
  std::string path = endpoint.path;
  if (const auto at = path.find("{id}"); at != std::string::npos) {
    // Replaces the first "{id}" only, and 4 is its length; a path without it is returned
    // unchanged, so the id is ignored there.
    path.replace(at, 4, http::encodeComponent(id));
  }
  return path;
}

}  // namespace

http::Headers Api::headers(bool withToken, const char* contentType) const {
  http::Headers h = {
      {"x-client-build", clientBuild}, {"Content-Type", contentType}, {"Accept", kJsonType}};
  // The token is added only when it is both asked for and present, so TokenIfAny endpoints go out
  // without one when logged out.
  if (withToken && token) h.emplace_back("Authorization", "Bearer " + *token);
  return h;
}

http::Headers Api::_getHeaders(bool includeAuth) const {
  return headers(includeAuth, kJsonType);
}

QCoro::Task<http::Response> Api::send(const ProxyEndpoint& endpoint, std::string id,
                                      std::optional<Json> body) {
  // TokenIfAny and TokenRequired both send the token; only NoToken leaves it off.
  const bool withToken = endpoint.auth != Auth::NoToken;
  // A named request: g++ 12 frees a braced temporary twice when it is passed straight into an
  // awaited coroutine that throws before its first suspension.
  http::Request request{endpoint.method, baseUrl + endpointPath(endpoint, id),
                        headers(withToken, body ? kJsonBodyType : kJsonType),
                        body ? jsonText(*body) : std::string()};
  co_return co_await http::send(std::move(request));
}

QCoro::Task<Result> Api::call(const ProxyEndpoint& endpoint, std::string id,
                              std::optional<Json> body) {
  // Fails at once, without any network traffic.
  if (endpoint.auth == Auth::TokenRequired && !token) co_return Result::failed(kNotLoggedIn);
  try {
    const http::Response response = co_await send(endpoint, std::move(id), std::move(body));
    const Result result = readAnswer(endpoint.answer, response.status, answerText(response));
    // A successful answer that carries a token (the login) replaces the current token and starts
    // storing it.
    if (result.success && result.token) setJwtToken(result.token);
    // For example, kDeleteAuto has logoutOnSuccess, so a successful car deletion clears the token
    // and awaits logout before returning.
    if (result.success && endpoint.logoutOnSuccess) co_await logout();
    co_return result;
  } catch (const std::exception& e) {
    co_return Result::failed((endpoint.causeOnly ? "" : kCommunicationError) +
                             std::string(e.what()));
  }
}

QCoro::Task<Result> Api::loginUser(std::string username, std::string password) {
  return call(endpoints::kLogin, {}, Json{{"username", username}, {"password", password}});
}

QCoro::Task<Result> Api::getAutoProfile(std::string id) {
  return call(endpoints::kGetAutoProfile, std::move(id));
}

QCoro::Task<Result> Api::putAutoProfile(AutoProfile profile) {
  // The profile's id fills "{id}" in the path.
  return call(endpoints::kPutAutoProfile, profile.id, profile.toJson());
}

QCoro::Task<Result> Api::updateClientToProxyAutoInfos(std::string id, AutoInfos autoInfos) {
  return call(endpoints::kPatchAutoInfos, std::move(id), autoInfos.toJson());
}

QCoro::Task<Result> Api::updateClientToProxyConfig(std::string id, ClientToProxy clientToProxy) {
  return call(endpoints::kPatchConfig, std::move(id), clientToProxy.toJson());
}

QCoro::Task<Result> Api::updateBenachrichtigungConfig(BenachrichtigungConfig config) {
  return call(endpoints::kSyncNotificationToken, {}, config.toJson());
}

QCoro::Task<Result> Api::resetBenachrichtigungConfig(BenachrichtigungConfig config) {
  return call(endpoints::kResetNotificationToken, {}, config.toJson());
}

QCoro::Task<Result> Api::getUserIDs() {
  return call(endpoints::kGetUserIds);
}

QCoro::Task<Result> Api::deleteAuto(std::string id) {
  return call(endpoints::kDeleteAuto, std::move(id));
}

QCoro::Task<Result> Api::deleteUser() {
  if (!token) co_return Result::failed(kNotLoggedIn);
  // Transport failures reach the caller here: the account must not look deleted.
  const http::Response response = co_await send(endpoints::kDeleteUser, {}, std::nullopt);
  // The body text is passed empty because kDeleteUser is StatusOnly and its body is never read;
  // status 200 or 204 is success.
  const Result result = readAnswer(endpoints::kDeleteUser.answer, response.status, {});
  if (result.success) co_await logout();
  co_return result;
}

QCoro::Task<Result> Api::updateApiKey(std::string apiKey) {
  return call(endpoints::kUpdateApiKey, {}, Json{{"apiKey", apiKey}});
}

QCoro::Task<Result> Api::changePassword(std::string newPassword, std::string oldPassword) {
  return call(endpoints::kChangePassword, {},
              Json{{"oldPassword", oldPassword}, {"newPassword", newPassword}});
}

QCoro::Task<Result> Api::registerDaciaUser(DaciaAnmeldedaten anmeldedaten) {
  return call(endpoints::kRegisterDaciaUser, {}, anmeldedaten.toJson());
}

void Api::setJwtToken(std::optional<std::string> newToken) {
  // Bumping the counter before the change makes any read already started in _loadJwtToken discard
  // its value, even when the token is being cleared.
  ++tokenGeneration_;
  token = newToken;
  if (newToken) {
    // The store write is detached rather than awaited, so the in-memory token is usable at once.
    detach(storage.write(std::string(kJwtTokenKey), *newToken), nullptr, "storing the proxy token",
           lcProxy());
  } else {
    detach(storage.remove(std::string(kJwtTokenKey)), nullptr, "removing the proxy token",
           lcProxy());
  }
}

QCoro::Task<> Api::_loadJwtToken() {
  // Remembers the generation so a token set while the read is suspended is not overwritten with
  // the older stored one.
  const std::uint64_t generation = tokenGeneration_;
  std::optional<std::string> stored;
  try {
    stored = co_await storage.read(std::string(kJwtTokenKey));
  } catch (const std::exception& e) {
    // An unreadable store leaves `stored` empty, so the token becomes none unless a newer one was
    // set meanwhile.
    qCWarning(lcProxy) << "proxy token not readable:" << e.what();
  }
  if (generation == tokenGeneration_) token = stored;
}

QCoro::Task<> Api::logout() {
  // Clears the in-memory token and bumps the generation first, then awaits the store's deleteAll.
  setJwtToken(std::nullopt);
  co_await storage.deleteAll();
}

}  // namespace voltaro
