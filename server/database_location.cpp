#include "server/database_location.h"

#include <charconv>
#include <optional>

namespace voltaro::server {
namespace {

std::optional<std::string> afterScheme(const std::string& text) {
  for (const char* scheme : {"postgresql://", "postgres://"}) {
    if (text.starts_with(scheme)) return text.substr(std::char_traits<char>::length(scheme));
  }
  return std::nullopt;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `what` names the part in the error, never its text: it may be the password.
std::string percentDecoded(const std::string& text, const char* what) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      throw DatabaseLocationError(std::string("a broken percent escape in the ") + what);
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

int portNumber(const std::string& text) {
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
    // Without the text: a password typed in the wrong place would land here.
    throw DatabaseLocationError("the port is not a number from 1 to 65535");
  }
  return port;
}

// "host", "host:port", "[v6]:port" or "" (the host then comes from the query).
void readHostAndPort(const std::string& text, DatabaseLocation& location) {
  std::string host = text;
  const size_t colon = text.rfind(':');
  const size_t bracket = text.rfind(']');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    host = text.substr(0, colon);
    location.port = portNumber(text.substr(colon + 1));
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  location.host = host;
}

void readQuery(const std::string& query, DatabaseLocation& location) {
  if (query.empty()) return;
  if (!query.starts_with("host=")) {
    throw DatabaseLocationError("only \"host=/socket/folder\" may follow the \"?\"");
  }
  location.host = percentDecoded(query.substr(5), "socket folder");
}

DatabaseLocation postgresql(const std::string& rest) {
  DatabaseLocation location;
  location.engine = DatabaseEngine::Postgresql;
  const size_t question = rest.find('?');
  const std::string beforeQuery = rest.substr(0, question);
  // The last '@' ends the user part: a password may contain '@' and '/' unencoded.
  const size_t at = beforeQuery.rfind('@');
  if (at == std::string::npos) throw DatabaseLocationError("the user name is missing (user@host)");
  const std::string userPart = beforeQuery.substr(0, at);
  const size_t colon = userPart.find(':');
  location.user = percentDecoded(userPart.substr(0, colon), "user name");
  if (colon != std::string::npos) {
    location.password = percentDecoded(userPart.substr(colon + 1), "password");
  }
  const std::string hostAndPath = beforeQuery.substr(at + 1);
  const size_t slash = hostAndPath.find('/');
  if (slash == std::string::npos) throw DatabaseLocationError("the database name is missing");
  readHostAndPort(hostAndPath.substr(0, slash), location);
  location.databaseName = percentDecoded(hostAndPath.substr(slash + 1), "database name");
  if (question != std::string::npos) readQuery(rest.substr(question + 1), location);
  if (location.user.empty()) throw DatabaseLocationError("the user name is missing");
  if (location.host.empty()) throw DatabaseLocationError("the host is missing");
  if (location.databaseName.empty()) throw DatabaseLocationError("the database name is missing");
  return location;
}

}  // namespace

DatabaseLocation parseDatabaseLocation(const std::string& text) {
  if (const auto rest = afterScheme(text)) return postgresql(*rest);
  if (text.empty()) throw DatabaseLocationError("the database file name is empty");
  DatabaseLocation location;
  location.file = text;
  return location;
}

std::string describe(const DatabaseLocation& location) {
  if (location.engine == DatabaseEngine::Sqlite) return location.file;
  const bool socket = location.host.starts_with('/');
  const std::string host = location.host.find(':') != std::string::npos && !socket
                               ? "[" + location.host + "]"
                               : location.host;
  return "postgresql://" + location.user + "@" + (socket ? "" : host) + ":" +
         std::to_string(location.port) + "/" + location.databaseName +
         (socket ? "?host=" + location.host : "");
}

}  // namespace voltaro::server
