#pragma once

#include <QCoro/QCoroTask>
#include <stdexcept>
#include <string>

#include "core/records/daciaanmeldedaten.h"
#include "core/support/http.h"

namespace voltaro {

// An answer of the car maker's cloud that cannot be used (not JSON, a field missing).
class CloudAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

  // A short text for a failed answer: the heading of an HTML error page, the "error" or
  // "message" of a JSON body, or the start of a body that is neither.
  static std::string extrahiereFehlerMeldung(const http::Response& response);

  DaciaAnmeldedaten& daciaAnmeldedaten;
  const std::string gigyaUrl;
  const std::string gigyaUrl2;
  const std::string gigyaApiKey;
  const std::string kamereonRootUrl;
  const std::string kamereonApiKey;
};

}  // namespace voltaro
