/*
 * Performs one sign-in in three sequential steps, each stopping the sign-in with its error text on
 * failure. A form POST of the login data to the identity service yields a login token and person
 * id; a second form POST trades the login token for an id token; a GET of the person at the
 * vehicle API, authorised with that id token, yields the account id. The record passed at
 * construction is updated in place, and the sign-in time only after all steps succeed.
 */
#include "core/cloud/dacia_login_service.h"

#include "core/support/clock.h"
#include "core/support/log_categories.h"
#include "core/support/settings.h"

namespace voltaro {
namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

std::string loginHost(const DaciaAnmeldedaten& d) {
  // Server 2 only when `loginServerAktuell` is 2; any other value, including 0, selects server 1.
  return serviceSettings().loginServerUrl(d.loginServerAktuell == 2 ? 2 : 1);
}

http::Headers formRequestHeaders() {
  return {{"User-Agent", "YourApp/1.0"}, {"Content-Type", kFormContentType}};
}

std::string loginFormBody(const std::string& apiKey, const DaciaAnmeldedaten& d) {
  return http::formEncode({{"ApiKey", apiKey},
                           {"loginId", d.daciaName},
                           {"password", d.daciaPasswort},
                           {"include", "data"},
                           {"sessionExpiration", "60"}});
}

std::string jwtFormBody(const std::string& loginToken, const std::string& apiKey) {
  return http::formEncode({{"login_token", loginToken},
                           {"ApiKey", apiKey},
                           {"fields", "data.personId,data.gigyaDataCenter"},
                           {"expiration", "87000"}});
}

void console(const std::string& line) {
  qCInfo(lcCloud).noquote() << QString::fromStdString(line);
}

// The answer of one form request of the sign-in, or the error text of its step ("gigya1",
// "gigya2"): the transport failure's text, or the extracted message of a status other than 200.
struct FormAnswer {
  http::Response response;
  std::optional<std::string> error;
};

QCoro::Task<FormAnswer> postForm(std::string url, http::Headers headers, std::string form,
                                 std::string step) {
  FormAnswer answer;
  // A transport failure becomes the step's error text, e.g. "gigya1 Fehler " followed by the
  // exception text, instead of propagating.
  try {
    answer.response = co_await http::post(std::move(url), std::move(headers), std::move(form));
  } catch (const std::exception& e) {
    answer.error = step + " Fehler " + e.what();
    co_return answer;
  }
  // Any status other than 200 is an error even if the body parses; the response is kept in the
  // answer either way.
  if (answer.response.status != 200) {
    answer.error = step + " Fehler: " + extrahiereFehlerMeldung(answer.response);
    console("Fehlermeldung: " + *answer.error);
  }
  co_return answer;
}

}  // namespace

// URLs and keys are fixed here, so a later change of `loginServerAktuell` only affects a service
// constructed afterwards.
DaciaLoginService::DaciaLoginService(DaciaAnmeldedaten& d)
    : daciaAnmeldedaten(d),
      gigyaUrl(loginHost(d) + "/accounts.login"),
      gigyaUrl2(loginHost(d) + "/accounts.getJWT"),
      gigyaApiKey(serviceSettings().gigyaApiKeyFor(d.country)),
      kamereonRootUrl(serviceSettings().kamereonRootUrl),
      kamereonApiKey(serviceSettings().kamereonApiKey) {}

http::Headers kamereonHeaders(const std::string& apiKey, const std::string& idToken,
                              const char* contentType) {
  return {{"apikey", apiKey}, {"x-gigya-id_token", idToken}, {"Content-type", contentType}};
}

http::Headers DaciaLoginService::header() const {
  // Reads `id_token` at call time, so after the token step it carries the new token.
  return kamereonHeaders(kamereonApiKey, daciaAnmeldedaten.id_token);
}

QCoro::Task<std::string> DaciaLoginService::anmeldung() {
  console("zur Anmeldung");
  auto& d = daciaAnmeldedaten;
  const http::Headers formHeaders = formRequestHeaders();

  const std::string loginForm = loginFormBody(gigyaApiKey, d);
  const FormAnswer login = co_await postForm(gigyaUrl, formHeaders, loginForm, "gigya1");
  if (login.error) co_return *login.error;
  console("Schritt 1 ok");
  // May throw CloudAnswerError for a body that is not JSON or lacks the token or person fields.
  const LoginAnswer signedIn = readLoginAnswer(login.response.body);
  if (signedIn.refusal) {
    console("Fehlermeldung2: " + *signedIn.refusal);
    co_return *signedIn.refusal;
  }

  const std::string jwtForm = jwtFormBody(signedIn.loginToken, gigyaApiKey);
  const FormAnswer jwt = co_await postForm(gigyaUrl2, formHeaders, jwtForm, "gigya2");
  if (jwt.error) co_return *jwt.error;
  const JwtAnswer vehicleToken = readJwtAnswer(jwt.response);
  if (vehicleToken.refusal) co_return *vehicleToken.refusal;
  // Stored before the person lookup because `header()` takes the token from the record.
  d.id_token = vehicleToken.idToken;

  const http::Response person = co_await http::get(
      kamereonRootUrl + "/commerce/v1/persons/" + http::encodeComponent(signedIn.personId) +
          "?country=" + http::encodeComponent(d.country),
      header());
  // On this failure the new id token stays in the record while `tokenTime` keeps its old value.
  if (person.status != 200) co_return std::string("kamereon Fehler");
  d.accountId = readAccountId(person.body);
  // Stamped only on full success, so a token renewal check still sees the previous sign-in time
  // after a partial failure.
  d.tokenTime = clock::now();
  co_return std::string("ok");
}

}  // namespace voltaro
