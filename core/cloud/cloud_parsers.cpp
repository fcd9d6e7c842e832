/*
 * Parses the cloud's sign-in and vehicle answers and turns failed answers into short texts. Each
 * parser goes through `parseBody`, which throws CloudAnswerError naming the step when the body is
 * not JSON, and through `required`, which throws naming the dotted key path that is missing. The
 * login and token answers report a refusal given in the body as text instead of throwing.
 * `withDefaults` fills missing or null keys from a record's defaults, so sparse vehicle answers
 * still parse.
 */
#include "core/cloud/cloud_parsers.h"

#include <QRegularExpression>

#include "core/support/text.h"

namespace voltaro {
namespace {

Json parseBody(const std::string& body, const char* step) {
  // Parsing without exceptions yields a discarded value, so the error can carry the step name
  // instead of the parser's own message.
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
  // Compared as a number, so 200 and 200.0 both pass; a string "200" or a missing code does not.
  return it != body.end() && it->is_number() && it->get<double>() == 200;
}

// The value under `key` of an answer, or `fallback` when the answer is no object or lacks it.
Json valueOr(const Json& body, const char* key, Json fallback) {
  // `value` on a non-object would throw a type error, so arrays and scalars get the fallback here.
  return body.is_object() ? body.value(key, std::move(fallback)) : fallback;
}

const Json& required(const Json& body, std::initializer_list<const char*> path) {
  const Json* at = &body;
  std::string where;
  // The path grows per key, e.g. "sessionInfo" then "sessionInfo.cookieValue", so the error names
  // the key that failed; a null counts as missing.
  for (const char* key : path) {
    where += where.empty() ? key : std::string(".") + key;
    if (!at->is_object() || !at->contains(key) || (*at)[key].is_null()) {
      throw CloudAnswerError("Antwort ohne " + where);
    }
    at = &(*at)[key];
  }
  return *at;
}

}  // namespace

std::string extrahiereFehlerMeldung(const http::Response& response) {
  const std::string body = text::trimmed(response.body);
  const std::string prefix = "HTTP " + std::to_string(response.status) + ": ";
  // Rate limits and server errors usually come as HTML pages; the lazy match takes the first
  // heading, and without one the status's reason phrase is used.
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
  // These texts come back without the "HTTP nnn: " prefix; "error" wins over "message".
  if (j.is_object() && j.contains("error")) return asText(j["error"]);
  if (j.is_object() && j.contains("message")) return asText(j["message"]);
  return prefix + "JSON-Antwort, aber keine Fehlermeldung gefunden.";
}

LoginAnswer readLoginAnswer(const std::string& text) {
  const Json body = parseBody(text, "gigya1");
  LoginAnswer answer;
  if (!statusCodeIs200(body)) {
    const Json message = valueOr(body, "errorMessage", Json("Unbekannter JSON-Fehler"));
    answer.refusal = "gigya1 Fehler: " + asText(message) +
                     " (Code: " + asText(valueOr(body, "statusCode", Json(nullptr))) + ")";
    return answer;
  }
  // Reached only for status 200; a missing token or person here throws instead of refusing.
  answer.loginToken = asText(required(body, {"sessionInfo", "cookieValue"}));
  answer.personId = asText(required(body, {"data", "personId"}));
  return answer;
}

JwtAnswer readJwtAnswer(const http::Response& response) {
  const Json body = parseBody(response.body, "gigya2");
  JwtAnswer answer;
  if (!statusCodeIs200(body)) {
    answer.refusal = "gigya2 Fehler: " + extrahiereFehlerMeldung(response);
    return answer;
  }
  answer.idToken = asText(required(body, {"id_token"}));
  return answer;
}

std::string readAccountId(const std::string& text) {
  const Json body = parseBody(text, "kamereon");
  const Json& accounts = required(body, {"accounts"});
  // `required` already rejects a missing or null list; this covers a non-array or an empty one.
  if (!accounts.is_array() || accounts.empty()) throw CloudAnswerError("Antwort ohne accounts");
  return asText(required(accounts.front(), {"accountId"}));
}

Json vehicleAttributes(const std::string& text) {
  // Uses the throwing parse and `at`, so failures surface as the JSON library's exceptions, not as
  // CloudAnswerError.
  return Json::parse(text).at("data").at("attributes");
}

Json withDefaults(Json attributes, const Json& defaults, const std::vector<std::string>& keys) {
  // A non-object is passed on unchanged, so the record's `fromJson` reports it.
  if (!attributes.is_object()) return attributes;
  for (const std::string& key : keys) {
    const auto it = attributes.find(key);
    // `defaults.at` throws when a key is absent from the defaults.
    if (it == attributes.end() || it->is_null()) attributes[key] = defaults.at(key);
  }
  return attributes;
}

}  // namespace voltaro
