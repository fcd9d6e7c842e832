/*
 * Reads an incoming proxy request: matchProxyTarget splits its path with proxyPathSegments and
 * turns method plus segments into a route and, for profile routes, the id from the path. The other
 * helpers answer per route or per request: whether a token is needed, whether a body is expected,
 * reading that body as a JSON object or a refusal with its status, taking a string member, and
 * reading the client build header.
 */
#include "core/support/proxy_routes.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

namespace voltaro {

std::vector<std::string> proxyPathSegments(std::string_view target) {
  // The query is cut off and one leading slash dropped; each segment is decoded only after
  // splitting, so an encoded slash stays inside it: "/api/autoprofile/a%2Fb?x=1" gives {"api",
  // "autoprofile", "a/b"}, and "/api/" gives {"api", ""}.
  std::string_view path = target.substr(0, target.find('?'));
  if (path.starts_with('/')) path.remove_prefix(1);
  std::vector<std::string> segments;
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view raw = path.substr(0, slash);
    segments.push_back(
        QUrl::fromPercentEncoding(QByteArray(raw.data(), static_cast<qsizetype>(raw.size())))
            .toStdString());
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

std::optional<ProxyTarget> matchProxyTarget(const std::string& method, std::string_view target) {
  const std::vector<std::string> s = proxyPathSegments(target);
  if (s.size() < 2 || s[0] != "api") return std::nullopt;
  const auto is = [&](const char* m, std::initializer_list<const char*> path) {
    // The method must match and the segments after "api" must equal `path` in count and text, so
    // "/api/login/", with its empty last segment, matches no fixed route.
    if (method != m || s.size() != path.size() + 1) return false;
    return std::equal(path.begin(), path.end(), s.begin() + 1,
                      [](const char* want, const std::string& got) { return got == want; });
  };
  if (is("POST", {"login"})) return ProxyTarget{ProxyRoute::Login, {}};
  if (is("POST", {"autoregister"})) return ProxyTarget{ProxyRoute::Register, {}};
  if (is("GET", {"getuserdata"})) return ProxyTarget{ProxyRoute::GetUserIds, {}};
  if (is("DELETE", {"deleteuser"})) return ProxyTarget{ProxyRoute::DeleteUser, {}};
  if (is("PATCH", {"user", "apikey"})) return ProxyTarget{ProxyRoute::ApiKey, {}};
  if (is("PATCH", {"user", "sync-token"})) return ProxyTarget{ProxyRoute::SyncToken, {}};
  if (is("PATCH", {"user", "reset-token"})) return ProxyTarget{ProxyRoute::ResetToken, {}};
  if (is("PUT", {"auth", "password"})) return ProxyTarget{ProxyRoute::ChangePassword, {}};
  // DELETE /api/getuserdata/<id> with a non-empty id.
  if (s[1] == "getuserdata" && s.size() == 3 && method == "DELETE" && !s[2].empty()) {
    return ProxyTarget{ProxyRoute::DeleteProfile, s[2]};
  }
  // What is left can only be /api/autoprofile/<id> or /api/autoprofile/<id>/<action>.
  if (s[1] != "autoprofile" || s.size() < 3 || s[2].empty()) return std::nullopt;
  const std::string& id = s[2];
  if (s.size() == 3 && method == "GET") return ProxyTarget{ProxyRoute::GetProfile, id};
  if (s.size() != 4) return std::nullopt;
  if (method == "PUT" && s[3] == "full") return ProxyTarget{ProxyRoute::PutProfile, id};
  if (method == "PATCH" && s[3] == "config") return ProxyTarget{ProxyRoute::PatchConfig, id};
  if (method == "PATCH" && s[3] == "autoinfos") return ProxyTarget{ProxyRoute::PatchAutoInfos, id};
  return std::nullopt;
}

bool routeNeedsToken(ProxyRoute route) {
  // Only login and registration go without a token.
  return route != ProxyRoute::Login && route != ProxyRoute::Register;
}

bool routeHasBody(ProxyRoute route) {
  // These four routes carry no body; every other route reads one.
  switch (route) {
    case ProxyRoute::GetProfile:
    case ProxyRoute::GetUserIds:
    case ProxyRoute::DeleteProfile:
    case ProxyRoute::DeleteUser:
      return false;
    default:
      return true;
  }
}

ProxyBody readProxyBody(const std::string& contentType, const std::string& body) {
  // Only the media type before any parameter, lowercased: "Application/JSON; charset=utf-8" gives
  // "application/json".
  std::string type = contentType.substr(0, contentType.find(';'));
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (type != "application/json") {
    return {Json(), ProxyBodyRefusal{415, "Content-Type application/json erwartet."}};
  }
  // Parsed with exceptions off: text that does not parse, like an array or a number, is not an
  // object and is refused with 400.
  Json object = Json::parse(body, nullptr, false);
  if (!object.is_object())
    return {Json(), ProxyBodyRefusal{400, "Der Inhalt ist kein JSON-Objekt."}};
  return {std::move(object), std::nullopt};
}

std::optional<std::string> stringMember(const Json& body, const char* key) {
  const auto it = body.find(key);
  // A missing key or a value that is not a string (number, null) gives nothing.
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

long long clientBuildFromHeader(const std::string& header) {
  long long build = 0;
  const auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), build);
  // The whole header must be one integer in range: "123" gives 123, "-5" gives -5, and "", " 12",
  // "123a" or an overflow give 0.
  return ec == std::errc() && end == header.data() + header.size() ? build : 0;
}

}  // namespace voltaro
