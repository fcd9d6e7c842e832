/*
 * Wraps Api with a lazy login. Each operation first runs initializeApiServiceIfNecessary, which
 * keeps the current client when its login is under 720 seconds old and its address is still the
 * configured one. Otherwise it builds a new Api for that address and logs in. The operation then
 * runs on the current client. A successful login time is kept in lokaleDaten and saved to the
 * database.
 */
#include "core/proxy/api_service.h"

#include "core/support/clock.h"
#include "core/support/detach.h"
#include "core/support/log_categories.h"
#include "core/support/settings.h"

namespace voltaro {
namespace {

constexpr int kLoginReuseSeconds = 720;

// Reads the stored token into a new client; keeps the client alive until it is done.
QCoro::Task<> loadStoredToken(std::shared_ptr<Api> api) {
  // The shared_ptr in the coroutine frame keeps the client alive while its token is read, even
  // after api_ is replaced.
  co_await api->_loadJwtToken();
}

}  // namespace

bool ApiService::loginStillFresh() const {
  const auto& local = state_.lokaleDaten;
  if (!local || !local->tokenTime) return false;
  // Fresh until the clock passes tokenTime plus 720 s: a login at t is reused up to t+720 s
  // inclusive and not at t+721 s.
  return !clock::now().isAfter(local->tokenTime->addSeconds(kLoginReuseSeconds));
}

void ApiService::logVersionUpdate(const Result& login) {
  log_.report(Api::kVersionUpdateRequired);
  if (login.error) log_.report(*login.error);
}

QCoro::Task<Result> ApiService::initializeApiServiceIfNecessary(bool reuseLogin) {
  const auto& account = state_.proxyServerGlobalConfig;
  // Throws std::logic_error when no proxy account configuration is loaded.
  if (!account) throw std::logic_error("proxy account not loaded");
  // The placeholder address drops the client and returns a Result carrying only a message.
  if (account->dbAdresse == serviceSettings().proxyPlaceholderAddress) {
    api_.reset();
    Result r;
    r.message = "Proxy oder Standard-URL";
    co_return r;
  }
  // Only a client that exists (the placeholder address drops it) and talks to the address
  // now set is reused.
  const bool clientForAddress = api_ && api_->baseUrl == account->dbAdresse;
  // All four conditions are needed; deleteUser, loginUser and registerDaciaUser pass false, so
  // they always build a new client and log in again.
  if (initialized_ && reuseLogin && loginStillFresh() && clientForAddress) {
    co_return Result::ok("Bereits Initialisiert");
  }

  auto api = std::make_shared<Api>(account->dbAdresse, state_.appBuildNumber, storage_);
  // The stored token is only being read when the login below starts; the generation counter in Api
  // lets the login's token win over it.
  detach(loadStoredToken(api), nullptr, "reading the stored proxy token", lcProxy());
  // api_ is replaced before the login is awaited, so calls made meanwhile see the new client.
  api_ = api;
  initialized_ = true;

  Result login = co_await api->loginUser(account->dbUserName, account->dbPasswort);
  if (login.success && state_.lokaleDaten) {
    // Only a successful login updates tokenTime, and it is written to the database at once.
    state_.lokaleDaten->tokenTime = clock::now();
    co_await dbService_.saveLokaleDaten(*state_.lokaleDaten);
  }
  if (!login.success && login.errorCode == Api::kVersionUpdateRequired) logVersionUpdate(login);
  co_return login;
}

template <class Operation>
QCoro::Task<Result> ApiService::withApi(bool reuseLogin, Operation operation) {
  Result init = co_await initializeApiServiceIfNecessary(reuseLogin);
  if (!init.success) co_return init;
  // Copies api_ so the client outlives the operation even if another call replaces api_ meanwhile.
  const std::shared_ptr<Api> api = api_;
  co_return co_await operation(*api);
}

QCoro::Task<Result> ApiService::getAutoProfile(std::string id) {
  return withApi(true, [id](Api& a) { return a.getAutoProfile(id); });
}

QCoro::Task<Result> ApiService::putAutoProfile(AutoProfile profile) {
  return withApi(true, [profile](Api& a) { return a.putAutoProfile(profile); });
}

QCoro::Task<Result> ApiService::updateClientToProxyAutoInfos(std::string id, AutoInfos infos) {
  return withApi(true, [id, infos](Api& a) { return a.updateClientToProxyAutoInfos(id, infos); });
}

QCoro::Task<Result> ApiService::updateClientToProxyConfig(std::string id, ClientToProxy c) {
  return withApi(true, [id, c](Api& a) { return a.updateClientToProxyConfig(id, c); });
}

QCoro::Task<Result> ApiService::updateBenachrichtigungConfig(BenachrichtigungConfig config) {
  return withApi(true, [config](Api& a) { return a.updateBenachrichtigungConfig(config); });
}

QCoro::Task<Result> ApiService::resetBenachrichtigungConfig(BenachrichtigungConfig config) {
  return withApi(true, [config](Api& a) { return a.resetBenachrichtigungConfig(config); });
}

QCoro::Task<Result> ApiService::getUserIds() {
  return withApi(true, [](Api& a) { return a.getUserIDs(); });
}

QCoro::Task<Result> ApiService::deleteAuto(std::string id) {
  return withApi(true, [id](Api& a) { return a.deleteAuto(id); });
}

QCoro::Task<Result> ApiService::updateApiKey(std::string apiKey) {
  return withApi(true, [apiKey](Api& a) { return a.updateApiKey(apiKey); });
}

QCoro::Task<Result> ApiService::changePassword(std::string newPassword, std::string oldPassword) {
  return withApi(true, [newPassword, oldPassword](Api& a) {
    return a.changePassword(newPassword, oldPassword);
  });
}

QCoro::Task<Result> ApiService::deleteUser() {
  return withApi(false, [](Api& a) { return a.deleteUser(); });
}

QCoro::Task<Result> ApiService::loginUser(std::string username, std::string password) {
  return withApi(false, [username, password](Api& a) { return a.loginUser(username, password); });
}

QCoro::Task<Result> ApiService::registerDaciaUser(DaciaAnmeldedaten anmeldedaten) {
  Result init = co_await initializeApiServiceIfNecessary(false);
  // Unlike withApi, it goes on whenever a client exists, even after a failed login, because
  // registration sends no token; init is returned only when the placeholder address dropped the
  // client.
  if (!api_) co_return init;
  const std::shared_ptr<Api> api = api_;
  Result registration = co_await api->registerDaciaUser(anmeldedaten);
  if (!registration.success) co_return registration;
  // After registering, it logs in with the new Dacia name and password, so the client's token
  // belongs to that account.
  co_return co_await api->loginUser(anmeldedaten.daciaName, anmeldedaten.daciaPasswort);
}

}  // namespace voltaro
