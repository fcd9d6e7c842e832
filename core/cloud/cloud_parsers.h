#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "core/records/json_form.h"
#include "core/support/http.h"

namespace voltaro {

// An answer of the car maker's cloud that cannot be used (not JSON, a field missing).
class CloudAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A short text for a failed answer: the heading of an HTML error page, the "error" or
// "message" of a JSON body, or the start of a body that is neither.
std::string extrahiereFehlerMeldung(const http::Response& response);

// The identity service's answer to the login: the login token and the person, or the text
// of a refusal given in the body.
struct LoginAnswer {
  std::optional<std::string> refusal;
  std::string loginToken;
  std::string personId;
};
// Throws CloudAnswerError for a body that is not JSON or an accepted login without its fields.
LoginAnswer readLoginAnswer(const std::string& body);

// The identity service's answer to the request for a token of the vehicle API.
struct JwtAnswer {
  std::optional<std::string> refusal;
  std::string idToken;
};
// Throws CloudAnswerError like `readLoginAnswer`.
JwtAnswer readJwtAnswer(const http::Response& answer);

// The account id of the person lookup: the first account's. Throws CloudAnswerError.
std::string readAccountId(const std::string& body);

// A vehicle read carries its record under "data.attributes". Throws when the text is not
// JSON or the attributes are missing.
Json vehicleAttributes(const std::string& body);

template <class R>
R readVehicleRecord(const std::string& body) {
  return R::fromJson(vehicleAttributes(body));
}

}  // namespace voltaro
