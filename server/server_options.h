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
  // The car cloud's addresses and keys (JSON, as the app and the command-line client read
  // them); the built-in ones without it.
  std::optional<std::string> settingsFile;
  // "--set-webhook USER=URL": sets the account's notification address (empty URL: none) and
  // ends, instead of serving.
  struct Webhook {
    std::string userName;
    std::string url;
  };
  std::optional<Webhook> setWebhook;
  // When the cars' automation runs: at the start of every minute, only when SIGUSR1 asks, or
  // never (the server then only keeps what devices upload).
  enum class Automation { EveryMinute, OnSignal, Off };
  Automation automation = Automation::EveryMinute;
};

// Thrown for a command line that cannot be read; its text says what is wrong.
struct OptionsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

ServerOptions parseServerOptions(const std::vector<std::string>& arguments);
std::string serverUsage();
// The files and the folder the server keeps beside its database when none is given: beside an
// SQLite database, named after it (FILE.key); for PostgreSQL in the working folder, named
// "voltaro-server" (voltaro-server.key).
// The token key.
std::string keyFileFor(const DatabaseLocation& database);
// The key the car cloud's sign-in data are sealed with.
std::string dataKeyFileFor(const DatabaseLocation& database);
// The folder where the automation of each account works.
std::string workFolderFor(const DatabaseLocation& database);

}  // namespace voltaro::server
