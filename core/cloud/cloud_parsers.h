#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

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

// The attributes with each of `keys` that they lack (or hold as null) taken from `defaults`.
Json withDefaults(Json attributes, const Json& defaults, const std::vector<std::string>& keys);

// The keys of a record that a vehicle answer may leave out and that then read as the record's
// default: all but the battery level and those that may be null anyway.
template <class R>
std::vector<std::string> keysWithDefault() {
  std::vector<std::string> keys;
  const auto add = [&keys]<class T>(const json_form::Field<R, T>& f) {
    if (!json_form::IsOptional<T>::value && f.key != "batteryLevel") keys.emplace_back(f.key);
  };
  std::apply([&](const auto&... f) { (add(f), ...); }, R::fields());
  return keys;
}

// The vehicle API leaves out what the car does not know (no remaining time while it is not
// charging, no heading) and adds keys of its own: an attribute the answer lacks reads as the
// record's default, extra keys are ignored, and only the battery level must be there. Times
// with an offset are read as the instant they name. Throws when the answer is unusable.
template <class R>
R readVehicleAttributes(const Json& attributes) {
  return R::fromJson(withDefaults(attributes, R::create().toJson(), keysWithDefault<R>()));
}

template <class R>
R readVehicleRecord(const std::string& body) {
  return readVehicleAttributes<R>(vehicleAttributes(body));
}

}  // namespace voltaro
