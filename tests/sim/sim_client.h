/*
 * Builds the requests the app sends to the simulated cloud and replays the app's sign-in. splitUrl
 * cuts the full URLs from ServiceSettings into an origin for httplib::Client and a path.
 * formEncode and formBody turn field lists into url-encoded bodies, which postForm sends. signIn
 * chains login, getJWT and the persons lookup: the login cookie becomes the JWT request's login
 * token, and the id token goes into the vehicle headers. carPath then builds car addresses under
 * the account that signIn found.
 */
#pragma once

// A small client of the simulated cloud for its tests: it sends what the app sends (form
// bodies, the vehicle-API headers), built from the settings the simulator hands out.

#include <httplib.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/json_form.h"
#include "core/support/settings.h"

namespace voltaro::sim::testing {

// The two halves that httplib::Client needs: the origin for its constructor and the path for each
// request.
struct Url {
  std::string origin;  // "http://127.0.0.1:PORT"
  std::string path;    // "/lb", or "" for none
};

inline Url splitUrl(const std::string& url) {
  const size_t slash = url.find('/', url.find("//") + 2);
  if (slash == std::string::npos) return {url, ""};
  return {url.substr(0, slash), url.substr(slash)};
}

// A form value with blanks as "+" and everything but unreserved characters escaped.
inline std::string formEncode(std::string_view text) {
  // Indexed by each half of a byte, so one byte becomes two hex digits.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Unreserved characters pass through, a blank becomes "+", and any other byte is escaped, for
    // example "kim@x" becomes "kim%40x".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string formBody(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // Names and values are both encoded, pairs keep their order, and "&" goes only between pairs,
    // so an empty list gives an empty body.
    body += (body.empty() ? "" : "&") + formEncode(name) + "=" + formEncode(value);
  }
  return body;
}

// POSTs a form to a full URL; the transport must work.
inline httplib::Result postForm(const std::string& url, const Fields& fields) {
  const Url u = splitUrl(url);
  httplib::Client client(u.origin);
  auto result =
      client.Post(u.path, formBody(fields), "application/x-www-form-urlencoded; charset=utf-8");
  // Only a missing answer throws; an HTTP error status is returned for the caller to check.
  if (!result) throw std::runtime_error("no answer from " + url);
  return result;
}

// Dereferences the result, so it must hold a response, which postForm guarantees; a body that is
// not JSON makes Json::parse throw.
inline Json jsonOf(const httplib::Result& result) {
  return Json::parse(result->body);
}

inline Fields loginFields(const std::string& apiKey, const std::string& email,
                          const std::string& password) {
  return {{"ApiKey", apiKey},
          {"loginId", email},
          {"password", password},
          {"include", "data"},
          {"sessionExpiration", "60"}};
}

// signIn passes the login's session cookie value as login_token.
inline Fields jwtFields(const std::string& loginToken, const std::string& apiKey) {
  return {{"login_token", loginToken},
          {"ApiKey", apiKey},
          {"fields", "data.personId,data.gigyaDataCenter"},
          {"expiration", "87000"}};
}

inline httplib::Headers vehicleHeaders(const ServiceSettings& s, const std::string& idToken) {
  return {{"apikey", s.kamereonApiKey},
          {"x-gigya-id_token", idToken},
          {"Content-type", "application/vnd.api+json"}};
}

// Filled step by step by signIn: personId from login, idToken from getJWT, accountId from the
// persons lookup.
struct Session {
  std::string personId;
  std::string idToken;
  std::string accountId;
};

// The app's sign-in: login on host 1, token, then the person's first account.
inline Session signIn(const ServiceSettings& s, const std::string& email,
                      const std::string& password, const std::string& country = "DE") {
  const std::string key = s.gigyaApiKeyFor(country);
  const Json login =
      jsonOf(postForm(s.loginServerUrl(1) + "/accounts.login", loginFields(key, email, password)));
  // A reply without statusCode reads as 0 and therefore fails here too.
  if (login.value("statusCode", 0) != 200) throw std::runtime_error("login: " + login.dump());
  const std::string cookie = login["sessionInfo"]["cookieValue"];
  Session session{login["data"]["personId"], "", ""};

  const Json jwt =
      jsonOf(postForm(s.loginServerUrl(1) + "/accounts.getJWT", jwtFields(cookie, key)));
  if (jwt.value("statusCode", 0) != 200) throw std::runtime_error("getJWT: " + jwt.dump());
  session.idToken = jwt["id_token"];

  // The vehicle-API root may carry a path prefix, which is put in front of every request path.
  const Url root = splitUrl(s.kamereonRootUrl);
  httplib::Client client(root.origin);
  const auto persons =
      client.Get(root.path + "/commerce/v1/persons/" + session.personId + "?country=" + country,
                 vehicleHeaders(s, session.idToken));
  if (!persons || persons->status != 200) throw std::runtime_error("persons failed");
  // Only the person's first account is used.
  session.accountId = Json::parse(persons->body)["accounts"][0]["accountId"];
  return session;
}

// The address of a car's read or command below the vehicle-API root.
inline std::string carPath(const ServiceSettings& s, const Session& session, const std::string& vin,
                           const std::string& endpoint, const std::string& country = "DE") {
  const std::string base =
      splitUrl(s.kamereonRootUrl).path + "/commerce/v1/accounts/" + session.accountId;
  // pause-resume lives under kcm v1; every other endpoint goes through the car adapter, in version
  // 2 for battery-status and 1 otherwise, for example
  // ".../car-adapter/v2/cars/VIN/battery-status?country=SE".
  if (endpoint == "charge/pause-resume") {
    return base + "/kamereon/kcm/v1/vehicles/" + vin + "/" + endpoint + "?country=" + country;
  }
  const std::string version = endpoint == "battery-status" ? "2" : "1";
  return base + "/kamereon/kca/car-adapter/v" + version + "/cars/" + vin + "/" + endpoint +
         "?country=" + country;
}

}  // namespace voltaro::sim::testing
