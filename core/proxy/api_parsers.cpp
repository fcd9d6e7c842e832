/*
 * Turns proxy answers into Results. answerText decodes the body to UTF-8 by its Content-Type
 * charset, and readAnswer applies an endpoint's AnswerReading to the status and text. For a
 * success, success() then pulls out the fields its shape needs.
 */
#include "core/proxy/api_parsers.h"

#include <QStringDecoder>

#include "core/records/autoprofile.h"
#include "core/records/json_form.h"

namespace voltaro {
namespace {

std::string lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative char values
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<std::string> textField(const Json& body, const char* key) {
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // A missing or null value gives none; a non-string value is returned as its JSON text rather
  // than refused.
  return it->is_string() ? it->get<std::string>() : jsonText(*it);
}

std::optional<std::string> optionalText(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

Result versionUpdateRequired(const std::string& text) {
  Result result;
  // Json::parse throws on a 426 body that is not JSON, and call() turns that into a failed result.
  result.error = textField(Json::parse(text), "error");
  result.errorCode = kVersionUpdateRequiredCode;
  return result;
}

Result success(AnswerShape shape, const Json& body) {
  Result r = Result::ok(std::nullopt);
  switch (shape) {
    case AnswerShape::Message:
    case AnswerShape::StatusOnly:
      r.message = textField(body, "message");
      break;
    case AnswerShape::Token:
      r.token = textField(body, "token");
      // A login answer with status 200 but no "token" is still a failure.
      if (!r.token) return Result::failed("Kein Token in der Login-Antwort erhalten.");
      r.message = textField(body, "message");
      break;
    case AnswerShape::Profile:
      r.profile = std::make_shared<AutoProfile>(AutoProfile::fromJson(body));
      break;
    case AnswerShape::OwnedIds:
      // at() throws when "ownedIDs" is absent, so such an answer ends as a failed result in
      // call().
      r.vins = body.at("ownedIDs").get<std::vector<std::string>>();
      break;
  }
  return r;
}

}  // namespace

std::string answerText(const http::Response& r) {
  const std::string type = lower(r.header("Content-Type"));
  std::string charset;
  if (const auto at = type.find("charset="); at != std::string::npos) {
    // 8 is the length of "charset=". For example, "application/json; charset=\"UTF-8\"" is
    // lowercased, cut at the next ';' and stripped of quotes and spaces, giving "utf-8", so the
    // body is returned unchanged.
    charset = type.substr(at + 8);
    charset = charset.substr(0, charset.find(';'));
    std::erase(charset, '"');
    std::erase(charset, ' ');
  } else {
    const std::string media = type.substr(0, type.find(';'));
    const bool json = media.ends_with("/json") || media.ends_with("+json");
    // For example, "application/problem+json" counts as UTF-8, while "text/plain" is decoded as
    // ISO-8859-1.
    charset = json ? "utf-8" : "iso-8859-1";
  }
  if (charset == "utf-8" || charset == "utf8") return r.body;
  QStringDecoder decoder(charset.c_str());
  if (!decoder.isValid()) throw std::runtime_error("unbekannter Zeichensatz " + charset);
  const QString text = decoder(QByteArray(r.body.data(), static_cast<qsizetype>(r.body.size())));
  return text.toStdString();
}

Result readAnswer(const AnswerReading& reading, int status, const std::string& text) {
  // Status 426 is checked before everything else, even before an empty-body success.
  if (reading.versionCheck && status == 426) return versionUpdateRequired(text);
  const bool successStatus = status >= 200 && status < 300;
  // Here any 2xx status counts (kUpdateApiKey), while the check below accepts only 200, or 204
  // when allowed.
  if (text.empty() && reading.emptyBodySuccess && successStatus) {
    return Result::ok(reading.emptyBodySuccess);
  }
  const bool noBody =
      reading.shape == AnswerShape::StatusOnly || (text.empty() && reading.emptyBodyAllowed);
  // A non-empty body that is not JSON throws here, even with an error status.
  const Json body = noBody ? Json(nullptr) : Json::parse(text);
  // For example, a 201 answer with a body is read as a failure.
  const bool succeeded = status == 200 || (reading.noContentIsSuccess && status == 204);
  if (!succeeded) {
    Result failed;
    failed.error = textField(body, "error");
    // When the body is null or names no "error", errorText is used; kChangePassword sets none, so
    // its failure may carry no text.
    if (!failed.error) failed.error = optionalText(reading.errorText);
    return failed;
  }
  Result result = success(reading.shape, body);
  if (result.success && !result.message) result.message = optionalText(reading.successText);
  return result;
}

}  // namespace voltaro
