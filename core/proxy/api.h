#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>

#include "core/proxy/api_parsers.h"
#include "core/records/autoprofile.h"
#include "core/records/json_form.h"
#include "core/storage/secure_storage_interface.h"
#include "core/support/http.h"
#include "core/support/result.h"

namespace voltaro {

struct ProxyEndpoint;

// One client of the proxy server's REST API: one operation per endpoint, each answering a
// Result (only deleteUser lets a transport failure through). Keeps the server's JWT in
// memory and in the secure store under "jwt_token".
class Api {
 public:
  static constexpr const char* kVersionUpdateRequired = kVersionUpdateRequiredCode;

  Api(std::string baseUrl, std::string clientBuild, SecureStorageInterface& storage)
      : baseUrl(std::move(baseUrl)), clientBuild(std::move(clientBuild)), storage(storage) {}

  QCoro::Task<Result> loginUser(std::string username, std::string password);
  QCoro::Task<Result> getAutoProfile(std::string id);
  QCoro::Task<Result> putAutoProfile(AutoProfile profile);
  QCoro::Task<Result> updateClientToProxyAutoInfos(std::string id, AutoInfos autoInfos);
  QCoro::Task<Result> updateClientToProxyConfig(std::string id, ClientToProxy clientToProxy);
  QCoro::Task<Result> updateBenachrichtigungConfig(BenachrichtigungConfig config);
  QCoro::Task<Result> resetBenachrichtigungConfig(BenachrichtigungConfig config);
  QCoro::Task<Result> getUserIDs();
  QCoro::Task<Result> deleteAuto(std::string id);
  QCoro::Task<Result> deleteUser();
  QCoro::Task<Result> updateApiKey(std::string apiKey);
  // Note the order: the new password first, the current one second.
  QCoro::Task<Result> changePassword(std::string newPassword, std::string oldPassword);
  QCoro::Task<Result> registerDaciaUser(DaciaAnmeldedaten anmeldedaten);

  // Sets the token; writes it to the secure store, or deletes it there when none. The store
  // is not waited for.
  void setJwtToken(std::optional<std::string> newToken);
  QCoro::Task<> _loadJwtToken();
  QCoro::Task<> logout();

  http::Headers _getHeaders(bool includeAuth = true) const;

  const std::string baseUrl;
  const std::string clientBuild;
  std::optional<std::string> token;
  SecureStorageInterface& storage;

 private:
  // Sends the request to `endpoint` and reads its answer; a failure to send or read becomes
  // a failed result.
  QCoro::Task<Result> call(const ProxyEndpoint& endpoint, std::string id = {},
                           std::optional<Json> body = std::nullopt);
  QCoro::Task<http::Response> send(const ProxyEndpoint& endpoint, std::string id,
                                   std::optional<Json> body);
  // The headers of every request: the build, JSON both ways, and the token if given.
  http::Headers headers(bool withToken, const char* contentType) const;
  // A token set while the stored one was being read wins over the stored one.
  std::uint64_t tokenGeneration_ = 0;
};

}  // namespace voltaro
