#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/proxy/api.h"
#include "core/records/device_log.h"
#include "core/storage/simple_database_service.h"

namespace voltaro {

// The proxy server as the repository uses it: every operation first makes sure a client
// exists and is logged in with the stored proxy account, re-using a login for 720 seconds
// where the operation allows it. The account, the device record and the build number come
// from the shared state `state`; a server that asks for a newer program is reported to `log`.
class ApiService {
 public:
  ApiService(SecureStorageInterface& storage, SimpleDataBaseService& dbService,
             const Globals& state, DeviceLog& log)
      : storage_(storage), dbService_(dbService), state_(state), log_(log) {}

  QCoro::Task<Result> initializeApiServiceIfNecessary(bool reuseLogin);

  QCoro::Task<Result> getAutoProfile(std::string id);
  QCoro::Task<Result> putAutoProfile(AutoProfile profile);
  QCoro::Task<Result> updateClientToProxyAutoInfos(std::string id, AutoInfos autoInfos);
  QCoro::Task<Result> updateClientToProxyConfig(std::string id, ClientToProxy clientToProxy);
  QCoro::Task<Result> updateBenachrichtigungConfig(BenachrichtigungConfig config);
  QCoro::Task<Result> resetBenachrichtigungConfig(BenachrichtigungConfig config);
  QCoro::Task<Result> getUserIds();
  QCoro::Task<Result> deleteAuto(std::string id);
  QCoro::Task<Result> updateApiKey(std::string apiKey);
  QCoro::Task<Result> changePassword(std::string newPassword, std::string oldPassword);
  QCoro::Task<Result> deleteUser();
  QCoro::Task<Result> loginUser(std::string username, std::string password);
  // Registers the car's login at the server (no login needed first), then logs in with it.
  QCoro::Task<Result> registerDaciaUser(DaciaAnmeldedaten anmeldedaten);

  // The current client; shared, so a call in progress keeps its client when a newer login
  // replaces it.
  std::shared_ptr<Api> api() const { return api_; }
  bool initialized() const { return initialized_; }

 private:
  template <class Operation>
  QCoro::Task<Result> withApi(bool reuseLogin, Operation operation);
  bool loginStillFresh() const;
  void logVersionUpdate(const Result& login);

  SecureStorageInterface& storage_;
  SimpleDataBaseService& dbService_;
  const Globals& state_;
  DeviceLog& log_;
  std::shared_ptr<Api> api_;
  bool initialized_ = false;
};

}  // namespace voltaro
