#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/database_location.h"
#include "server/login_throttle.h"

namespace voltaro::server {

// The certificate chain and private key (PEM files) the server answers TLS with.
struct TlsFiles {
  std::string certificate;
  std::string key;
};

// The command line of voltaro-server.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8470;
  DatabaseLocation database = parseDatabaseLocation("voltaro-server.sqlite");
  // The token key's file; empty until read, then `keyFileFor(database)` unless given.
  std::string keyFile;
  std::optional<TlsFiles> tls;
  // Reverse proxies whose "X-Forwarded-For" names the client for the sign-in throttle.
  std::vector<std::string> trustedProxies;
  ThrottleLimits loginLimits;
  long long minClientBuild = 0;
  long long tokenLifetimeSeconds = 3600;
  bool help = false;
};

// Thrown for a command line that cannot be read; its text says what is wrong.
struct OptionsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

ServerOptions parseServerOptions(const std::vector<std::string>& arguments);
std::string serverUsage();
// The file that holds the token key when none is given: beside an SQLite database, named after
// it; for PostgreSQL "voltaro-server.key" in the working folder.
std::string keyFileFor(const DatabaseLocation& database);

}  // namespace voltaro::server
