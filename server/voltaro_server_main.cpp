// voltaro-server: the self-hosted proxy server. It serves until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "server/account_store.h"
#include "server/http_listener.h"
#include "server/login_throttle.h"
#include "server/proxy_api.h"
#include "server/server_options.h"
#include "server/token_signer.h"

namespace {

using namespace voltaro::server;

void logLine(const std::string& line) {
  std::cerr << "voltaro-server: " << line << std::endl;
}

// Blocks the stop stopSignals in every thread, and stops the listener from a thread of its own
// when one arrives.
std::thread stopOnSignal(HttpListener& listener) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  return std::thread([&listener, stopSignals] {
    int received = 0;
    sigwait(&stopSignals, &received);
    logLine("stopping");
    listener.stop();
  });
}

// The PostgreSQL password from the environment when the address gives none.
DatabaseLocation withEnvironmentPassword(DatabaseLocation database) {
  const char* password = std::getenv(kDatabasePasswordVariable);
  if (database.password.empty() && password) database.password = password;
  return database;
}

int serve(const ServerOptions& options) {
  AccountStore store(withEnvironmentPassword(options.database));
  const TokenSigner signer =
      TokenSigner::fromKeyFile(options.keyFile, std::chrono::seconds(options.tokenLifetimeSeconds));
  LoginThrottle throttle(options.loginLimits);
  ProxyApi api(store, signer, throttle, options.minClientBuild);
  HttpListener listener(api, HttpLimits{}, options.tls, options.trustedProxies, logLine);
  std::thread signalWatcher = stopOnSignal(listener);
  signalWatcher.detach();
  const auto port = listener.bind(options.host, options.port);
  if (!port) {
    logLine("cannot listen on " + options.host + ":" + std::to_string(options.port));
    return 1;
  }
  logLine("database " + describe(options.database) + ", schema version " +
          std::to_string(store.schemaVersion()));
  logLine("listening on " + options.host + ":" + std::to_string(*port) +
          (options.tls ? " (HTTPS)" : " (HTTP)"));
  return listener.serve() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The database holds password hashes and the key file signs tokens: owner-only, both.
  ::umask(077);
  QCoreApplication app(argc, argv);
  try {
    const ServerOptions options =
        parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << serverUsage();
      return 0;
    }
    return serve(options);
  } catch (const OptionsError& e) {
    std::cerr << "voltaro-server: " << e.what() << "\n\n" << serverUsage();
    return 2;
  } catch (const std::exception& e) {
    logLine(e.what());
    return 1;
  }
}
