#include "core/cloud/dacia_login_service.h"

#include <QRegularExpression>

#include "core/records/json_form.h"
#include "core/support/clock.h"
#include "core/support/log_categories.h"
#include "core/support/settings.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

std::string loginHost(const DaciaAnmeldedaten& d) {
  return serviceSettings().loginServerUrl(d.loginServerAktuell == 2 ? 2 : 1);
}

Json parseBody(const std::string& body, const char* step) {
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded()) throw CloudAnswerError(std::string(step) + ": Antwort ist kein JSON");
  return j;
}

// A value of a JSON answer as text: strings as they are, everything else as JSON.
std::string asText(const Json& v) {
  return v.is_string() ? v.get<std::string>() : jsonText(v);
}

bool statusCodeIs200(const Json& body) {
  const auto it = body.find("statusCode");
  return it != body.end() && it->is_number() && it->get<double>() == 200;
}

const Json& required(const Json& body, std::initializer_list<const char*> path) {
  const Json* at = &body;
  std::string where;
  for (const char* key : path) {
    where += where.empty() ? key : std::string(".") + key;
    if (!at->is_object() || !at->contains(key) || (*at)[key].is_null()) {
      throw CloudAnswerError("Antwort ohne " + where);
    }
    at = &(*at)[key];
  }
  return *at;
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
  try {
    answer.response = co_await http::post(std::move(url), std::move(headers), std::move(form));
  } catch (const std::exception& e) {
    answer.error = step + " Fehler " + e.what();
    co_return answer;
  }
  if (answer.response.status != 200) {
    answer.error = step + " Fehler: " + DaciaLoginService::extrahiereFehlerMeldung(answer.response);
    console("Fehlermeldung: " + *answer.error);
  }
  co_return answer;
}

}  // namespace

DaciaLoginService::DaciaLoginService(DaciaAnmeldedaten& d)
    : daciaAnmeldedaten(d),
      gigyaUrl(loginHost(d) + "/accounts.login"),
      gigyaUrl2(loginHost(d) + "/accounts.getJWT"),
      gigyaApiKey(serviceSettings().gigyaApiKeyFor(d.country)),
      kamereonRootUrl(serviceSettings().kamereonRootUrl),
      kamereonApiKey(serviceSettings().kamereonApiKey) {}

http::Headers DaciaLoginService::header() const {
  return {{"apikey", kamereonApiKey},
          {"x-gigya-id_token", daciaAnmeldedaten.id_token},
          {"Content-type", "application/vnd.api+json"}};
}

std::string DaciaLoginService::extrahiereFehlerMeldung(const http::Response& response) {
  const std::string body = text::trimmed(response.body);
  const std::string prefix = "HTTP " + std::to_string(response.status) + ": ";
  if (response.status == 429 || response.status >= 500) {
    static const QRegularExpression heading(
        "<h[1-6].*?>(.*?)</h[1-6]>",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = heading.match(QString::fromStdString(body));
    if (match.hasMatch()) return prefix + text::trimmed(match.captured(1).toStdString());
    return prefix + response.reasonPhrase;
  }
  const Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    return prefix + "Body ist kein JSON. " + text::firstCharacters(body, 100) + "...";
  }
  if (j.is_object() && j.contains("error")) return asText(j["error"]);
  if (j.is_object() && j.contains("message")) return asText(j["message"]);
  return prefix + "JSON-Antwort, aber keine Fehlermeldung gefunden.";
}

QCoro::Task<std::string> DaciaLoginService::anmeldung() {
  console("zur Anmeldung");
  auto& d = daciaAnmeldedaten;
  const http::Headers formHeaders = formRequestHeaders();

  const std::string loginForm = loginFormBody(gigyaApiKey, d);
  const FormAnswer login = co_await postForm(gigyaUrl, formHeaders, loginForm, "gigya1");
  if (login.error) co_return *login.error;
  console("Schritt 1 ok");
  const Json loginBody = parseBody(login.response.body, "gigya1");
  if (!statusCodeIs200(loginBody)) {
    const auto message = loginBody.value("errorMessage", Json("Unbekannter JSON-Fehler"));
    const std::string text = "gigya1 Fehler: " + asText(message) +
                             " (Code: " + asText(loginBody.value("statusCode", Json(nullptr))) +
                             ")";
    console("Fehlermeldung2: " + text);
    co_return text;
  }
  const std::string loginToken = asText(required(loginBody, {"sessionInfo", "cookieValue"}));
  const std::string personId = asText(required(loginBody, {"data", "personId"}));

  const std::string jwtForm = jwtFormBody(loginToken, gigyaApiKey);
  const FormAnswer jwt = co_await postForm(gigyaUrl2, formHeaders, jwtForm, "gigya2");
  if (jwt.error) co_return *jwt.error;
  const Json jwtBody = parseBody(jwt.response.body, "gigya2");
  if (!statusCodeIs200(jwtBody)) {
    co_return "gigya2 Fehler: " + extrahiereFehlerMeldung(jwt.response);
  }
  d.id_token = asText(required(jwtBody, {"id_token"}));

  const http::Response person = co_await http::get(
      kamereonRootUrl + "/commerce/v1/persons/" + http::encodeComponent(personId) +
          "?country=" + http::encodeComponent(d.country),
      header());
  if (person.status != 200) co_return std::string("kamereon Fehler");
  const Json personBody = parseBody(person.body, "kamereon");
  const Json& accounts = required(personBody, {"accounts"});
  if (!accounts.is_array() || accounts.empty()) throw CloudAnswerError("Antwort ohne accounts");
  d.accountId = asText(required(accounts.front(), {"accountId"}));
  d.tokenTime = clock::now();
  co_return std::string("ok");
}

}  // namespace voltaro
