#include "core/proxy/api.h"

#include <QStringDecoder>
#include <functional>

#include "core/support/detach.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

constexpr const char* kNotLoggedIn = "Nicht angemeldet. Kein Token vorhanden.";
constexpr const char* kCommunicationError = "Fehler bei der Kommunikation mit dem Server: ";

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The body as UTF-8 text, decoded by the charset its content type names. Without a charset,
// JSON is UTF-8 (as JSON always is) and any other type ISO-8859-1.
std::string decodeBody(const http::Response& r) {
  const std::string type = lower(r.header("Content-Type"));
  std::string charset;
  if (const auto at = type.find("charset="); at != std::string::npos) {
    charset = type.substr(at + 8);
    charset = charset.substr(0, charset.find(';'));
    std::erase(charset, '"');
    std::erase(charset, ' ');
  } else {
    const std::string media = type.substr(0, type.find(';'));
    const bool json = media.ends_with("/json") || media.ends_with("+json");
    charset = json ? "utf-8" : "iso-8859-1";
  }
  if (charset == "utf-8" || charset == "utf8") return r.body;
  QStringDecoder decoder(charset.c_str());
  if (!decoder.isValid()) throw std::runtime_error("unbekannter Zeichensatz " + charset);
  const QString text = decoder(QByteArray(r.body.data(), static_cast<qsizetype>(r.body.size())));
  return text.toStdString();
}

Json parseJson(const std::string& text) {
  return Json::parse(text);
}

std::optional<std::string> textField(const Json& body, const char* key) {
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : jsonText(*it);
}

Result versionUpdateRequired(const http::Response& r) {
  const Json body = parseJson(decodeBody(r));
  Result result;
  result.error = textField(body, "error");
  result.errorCode = Api::kVersionUpdateRequired;
  return result;
}

}  // namespace

// How one endpoint call goes; the defaults are those of most endpoints.
struct Api::Call {
  Call(std::string m, std::string p, std::optional<Json> b = std::nullopt)
      : method(std::move(m)), path(std::move(p)), body(std::move(b)) {}

  std::string method;
  std::string path;
  std::optional<Json> body;
  bool auth = true;
  bool tokenCheck = true;
  bool handle426 = true;
  std::vector<int> successStatus{200};
  // Message of a success answered with an empty body (and any status but 426).
  std::optional<std::string> emptyBodySuccess;
  bool emptyBodyAllowed = false;
  bool logoutOnSuccess = false;
  // "error" when the body names none.
  std::optional<std::string> errorText;
  std::string exceptionPrefix = kCommunicationError;
  // The success result from the decoded body (null for an empty one); message by default.
  std::function<Result(const Json&)> onSuccess = [](const Json& b) {
    return Result::ok(textField(b, "message"));
  };
  std::optional<std::string> defaultMessage;
};

http::Headers Api::_getHeaders(bool includeAuth) const {
  http::Headers h = {{"x-client-build", clientBuild},
                     {"Content-Type", "application/json"},
                     {"Accept", "application/json"}};
  if (includeAuth && token) h.emplace_back("Authorization", "Bearer " + *token);
  return h;
}

QCoro::Task<http::Response> Api::send(std::string method, std::string path,
                                      std::optional<Json> body, bool auth) {
  http::Headers headers = _getHeaders(auth);
  std::string payload;
  if (body) {
    headers[1].second = "application/json; charset=utf-8";
    payload = jsonText(*body);
  }
  // A named request: g++ 12 frees a braced temporary twice when it is passed straight into an
  // awaited coroutine that throws before its first suspension.
  http::Request request{std::move(method), baseUrl + path, std::move(headers), std::move(payload)};
  co_return co_await http::send(std::move(request));
}

QCoro::Task<Result> Api::call(Call c) {
  if (c.tokenCheck && !token) co_return Result::failed(kNotLoggedIn);
  try {
    const http::Response response = co_await send(c.method, c.path, c.body, c.auth);
    if (c.handle426 && response.status == 426) co_return versionUpdateRequired(response);
    const std::string text = decodeBody(response);
    if (text.empty() && c.emptyBodySuccess) co_return Result::ok(c.emptyBodySuccess);
    const Json body = (text.empty() && c.emptyBodyAllowed) ? Json(nullptr) : parseJson(text);
    const bool success = std::find(c.successStatus.begin(), c.successStatus.end(),
                                   response.status) != c.successStatus.end();
    if (!success) {
      Result failed;
      failed.error = textField(body, "error");
      if (!failed.error) failed.error = c.errorText;
      co_return failed;
    }
    Result result = c.onSuccess(body);
    if (result.success && !result.message) result.message = c.defaultMessage;
    if (result.success && c.logoutOnSuccess) co_await logout();
    co_return result;
  } catch (const std::exception& e) {
    co_return Result::failed(c.exceptionPrefix + e.what());
  }
}

QCoro::Task<Result> Api::loginUser(std::string username, std::string password) {
  Call c{"POST", "/api/login", Json{{"username", username}, {"password", password}}};
  c.auth = false;
  c.tokenCheck = false;
  c.errorText = "Anmeldung fehlgeschlagen";
  c.onSuccess = [this](const Json& body) {
    const auto received = textField(body, "token");
    if (!received) return Result::failed("Kein Token in der Login-Antwort erhalten.");
    setJwtToken(received);
    Result r = Result::ok(textField(body, "message"));
    r.token = received;
    return r;
  };
  return call(std::move(c));
}

QCoro::Task<Result> Api::getAutoProfile(std::string id) {
  Call c{"GET", "/api/autoprofile/" + http::encodeComponent(id)};
  c.errorText = "Fehler beim Abrufen des AutoProfiles";
  c.onSuccess = [](const Json& body) {
    Result r = Result::ok(std::nullopt);
    r.profile = std::make_shared<AutoProfile>(AutoProfile::fromJson(body));
    return r;
  };
  return call(std::move(c));
}

QCoro::Task<Result> Api::putAutoProfile(AutoProfile profile) {
  Call c{"PUT", "/api/autoprofile/" + http::encodeComponent(profile.id) + "/full",
         profile.toJson()};
  c.errorText = "Fehler beim Speichern des AutoProfiles";
  c.defaultMessage = "AutoProfile erfolgreich gespeichert";
  return call(std::move(c));
}

QCoro::Task<Result> Api::updateClientToProxyAutoInfos(std::string id, AutoInfos autoInfos) {
  Call c{"PATCH", "/api/autoprofile/" + http::encodeComponent(id) + "/autoinfos",
         autoInfos.toJson()};
  c.errorText = "Fehler beim Aktualisieren der Konfiguration";
  return call(std::move(c));
}

QCoro::Task<Result> Api::updateClientToProxyConfig(std::string id, ClientToProxy clientToProxy) {
  Call c{"PATCH", "/api/autoprofile/" + http::encodeComponent(id) + "/config",
         clientToProxy.toJson()};
  c.errorText = "Fehler beim Aktualisieren der Konfiguration";
  return call(std::move(c));
}

QCoro::Task<Result> Api::updateBenachrichtigungConfig(BenachrichtigungConfig config) {
  Call c{"PATCH", "/api/user/sync-token", config.toJson()};
  c.errorText = "Fehler beim Aktualisieren der Konfiguration";
  return call(std::move(c));
}

QCoro::Task<Result> Api::resetBenachrichtigungConfig(BenachrichtigungConfig config) {
  Call c{"PATCH", "/api/user/reset-token", config.toJson()};
  c.errorText = "Fehler beim Aktualisieren der Konfiguration";
  return call(std::move(c));
}

QCoro::Task<Result> Api::getUserIDs() {
  Call c{"GET", "/api/getuserdata"};
  c.errorText = "Fehler beim Abrufen der Benutzer-VINs";
  c.onSuccess = [](const Json& body) {
    Result r = Result::ok(std::nullopt);
    r.vins = body.at("ownedIDs").get<std::vector<std::string>>();
    return r;
  };
  return call(std::move(c));
}

QCoro::Task<Result> Api::deleteAuto(std::string id) {
  Call c{"DELETE", "/api/getuserdata/" + http::encodeComponent(id)};
  c.handle426 = false;
  c.successStatus = {200, 204};
  c.emptyBodyAllowed = true;
  c.logoutOnSuccess = true;
  c.errorText = "Fehler beim Löschen des Autos";
  c.defaultMessage = "Auto erfolgreich gelöscht.";
  return call(std::move(c));
}

QCoro::Task<Result> Api::deleteUser() {
  if (!token) co_return Result::failed(kNotLoggedIn);
  // Transport failures reach the caller here: the account must not look deleted.
  const http::Response response = co_await send("DELETE", "/api/deleteuser", std::nullopt, true);
  if (response.status != 200 && response.status != 204) {
    co_return Result::failed("Fehler beim Löschen des Benutzerkontos");
  }
  co_await logout();
  co_return Result::ok("Benutzerkonto erfolgreich gelöscht.");
}

QCoro::Task<Result> Api::updateApiKey(std::string apiKey) {
  Call c{"PATCH", "/api/user/apikey", Json{{"apiKey", apiKey}}};
  c.tokenCheck = false;
  c.emptyBodySuccess = "API-Key erfolgreich übertragen.";
  c.errorText = "API-Key-Update fehlgeschlagen";
  return call(std::move(c));
}

QCoro::Task<Result> Api::changePassword(std::string newPassword, std::string oldPassword) {
  Call c{"PUT", "/api/auth/password",
         Json{{"oldPassword", oldPassword}, {"newPassword", newPassword}}};
  c.tokenCheck = false;
  c.exceptionPrefix.clear();
  return call(std::move(c));
}

QCoro::Task<Result> Api::registerDaciaUser(DaciaAnmeldedaten anmeldedaten) {
  Call c{"POST", "/api/autoregister", anmeldedaten.toJson()};
  c.auth = false;
  c.tokenCheck = false;
  c.errorText = "Registrierung fehlgeschlagen";
  return call(std::move(c));
}

void Api::setJwtToken(std::optional<std::string> newToken) {
  ++tokenGeneration_;
  token = newToken;
  if (newToken) {
    detach(storage.write(std::string(kJwtTokenKey), *newToken), nullptr, "storing the proxy token",
           lcProxy());
  } else {
    detach(storage.remove(std::string(kJwtTokenKey)), nullptr, "removing the proxy token",
           lcProxy());
  }
}

QCoro::Task<> Api::_loadJwtToken() {
  const std::uint64_t generation = tokenGeneration_;
  std::optional<std::string> stored;
  try {
    stored = co_await storage.read(std::string(kJwtTokenKey));
  } catch (const std::exception& e) {
    qCWarning(lcProxy) << "proxy token not readable:" << e.what();
  }
  if (generation == tokenGeneration_) token = stored;
}

QCoro::Task<> Api::logout() {
  setJwtToken(std::nullopt);
  co_await storage.deleteAll();
}

}  // namespace voltaro
