#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace voltaro::server {

// The command line of voltaro-server.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8470;
  std::string databaseFile = "voltaro-server.sqlite";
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
// The file that holds the token key: beside the database, named after it.
std::string keyFileFor(const std::string& databaseFile);
// The file that holds the key the car cloud's sign-in data are sealed with, beside the other.
std::string dataKeyFileFor(const std::string& databaseFile);
// The folder where the automation of each account works, beside the database.
std::string workFolderFor(const std::string& databaseFile);

}  // namespace voltaro::server
