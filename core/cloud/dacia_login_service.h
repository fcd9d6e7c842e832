#pragma once

#include <QCoro/QCoroTask>
#include <string>

#include "core/cloud/cloud_parsers.h"
#include "core/records/daciaanmeldedaten.h"
#include "core/support/http.h"

namespace voltaro {

// The headers of every vehicle-API request; `contentType` is that of a command's body.
http::Headers kamereonHeaders(const std::string& apiKey, const std::string& idToken,
                              const char* contentType = "application/vnd.api+json");

// One sign-in at the car maker's cloud with the login data of one car: login at the identity
// service, a token for the vehicle API, and the account id of the person. The record given at
// construction is changed in place (token, account id, sign-in time); the caller saves it.
class DaciaLoginService {
 public:
  explicit DaciaLoginService(DaciaAnmeldedaten& daciaAnmeldedaten);

  // "ok", or the error text of the failed step. A transport failure of the account lookup
  // and an answer that is not JSON or lacks a field reach the caller as exceptions.
  QCoro::Task<std::string> anmeldung();

  // Headers of every vehicle-API request.
  http::Headers header() const;

  // A short text for a failed answer (see the parser of the same name).
  static std::string extrahiereFehlerMeldung(const http::Response& response) {
    return voltaro::extrahiereFehlerMeldung(response);
  }

  DaciaAnmeldedaten& daciaAnmeldedaten;
  const std::string gigyaUrl;
  const std::string gigyaUrl2;
  const std::string gigyaApiKey;
  const std::string kamereonRootUrl;
  const std::string kamereonApiKey;
};

}  // namespace voltaro
