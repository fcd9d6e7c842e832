// voltaro-server: the self-hosted proxy server. It serves until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <iostream>
#include <thread>

#include "server/account_store.h"
#include "server/http_listener.h"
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

int serve(const ServerOptions& options) {
  AccountStore store(options.databaseFile);
  const TokenSigner signer = TokenSigner::fromKeyFile(
      keyFileFor(options.databaseFile), std::chrono::seconds(options.tokenLifetimeSeconds));
  ProxyApi api(store, signer, options.minClientBuild);
  HttpListener listener(api, HttpLimits{}, logLine);
  std::thread signalWatcher = stopOnSignal(listener);
  signalWatcher.detach();
  const auto port = listener.bind(options.host, options.port);
  if (!port) {
    logLine("cannot listen on " + options.host + ":" + std::to_string(options.port));
    return 1;
  }
  logLine("database " + options.databaseFile + ", schema version " +
          std::to_string(store.schemaVersion()));
  logLine("listening on " + options.host + ":" + std::to_string(*port));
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
