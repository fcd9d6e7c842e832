// voltaro-server: the self-hosted proxy server. It serves until SIGINT or SIGTERM; SIGUSR1 runs
// the automation's pass at once.
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "core/automation/scheduler.h"
#include "core/support/detach.h"
#include "core/support/log_categories.h"
#include "core/support/settings.h"
#include "server/account_store.h"
#include "server/car_automation.h"
#include "server/car_profiles.h"
#include "server/http_listener.h"
#include "server/login_throttle.h"
#include "server/proxy_api.h"
#include "server/secret_sealer.h"
#include "server/server_options.h"
#include "server/token_signer.h"
#include "server/webhook_notifier.h"

namespace {

using namespace voltaro;
using namespace voltaro::server;

void logLine(const std::string& line) {
  std::cerr << "voltaro-server: " << line << std::endl;
}

// Runs `work` on the event loop's thread.
template <typename Work>
void onEventLoop(QCoreApplication& app, Work work) {
  QMetaObject::invokeMethod(&app, std::move(work), Qt::QueuedConnection);
}

// Ends the minutes of the automation, waits for a pass under way, then ends the event loop.
QCoro::Task<> shutDown(MinuteScheduler& scheduler) {
  scheduler.stop();
  co_await scheduler.idle();
  QCoreApplication::quit();
}

// Blocks the signals the server acts on in every thread and waits for them in a thread of its
// own: a stop signal stops the listener and the automation, SIGUSR1 runs a pass now.
std::thread watchSignals(QCoreApplication& app, HttpListener& listener, MinuteScheduler& scheduler,
                         ServerOptions::Automation automation) {
  sigset_t watched;
  sigemptyset(&watched);
  for (const int signal : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&watched, signal);
  pthread_sigmask(SIG_BLOCK, &watched, nullptr);
  return std::thread([&app, &listener, &scheduler, automation, watched] {
    for (;;) {
      int received = 0;
      sigwait(&watched, &received);
      if (received == SIGUSR1) {
        if (automation != ServerOptions::Automation::Off) {
          onEventLoop(app, [&scheduler] { scheduler.fire(); });
        }
        continue;
      }
      logLine("stopping");
      listener.stop();
      onEventLoop(app, [&scheduler, &app] {
        detach(shutDown(scheduler), &app, "the shut-down", lcCycle());
      });
      return;
    }
  });
}

// The PostgreSQL password from the environment when the address gives none.
DatabaseLocation withEnvironmentPassword(DatabaseLocation database) {
  const char* password = std::getenv(kDatabasePasswordVariable);
  if (database.password.empty() && password) database.password = password;
  return database;
}

int setWebhook(AccountStore& store, const ServerOptions::Webhook& webhook) {
  if (!store.setWebhook(webhook.userName, webhook.url)) {
    logLine("no account " + webhook.userName);
    return 1;
  }
  logLine(webhook.url.empty() ? "notifications of " + webhook.userName + " off"
                              : "notifications of " + webhook.userName + " go to the webhook");
  return 0;
}

int serve(QCoreApplication& app, const ServerOptions& options) {
  if (options.settingsFile)
    installServiceSettings(ServiceSettings::loadFile(*options.settingsFile));
  AccountStore store(withEnvironmentPassword(options.database));
  if (options.setWebhook) return setWebhook(store, *options.setWebhook);
  const TokenSigner signer =
      TokenSigner::fromKeyFile(options.keyFile, std::chrono::seconds(options.tokenLifetimeSeconds));
  const SecretSealer sealer = SecretSealer::fromKeyFile(dataKeyFileFor(options.database));
  CarProfiles profiles(store, sealer);
  if (const int sealed = profiles.sealClearSecrets(); sealed > 0) {
    logLine("sealed the car cloud's sign-in data of " + std::to_string(sealed) + " profile(s)");
  }
  LoginThrottle throttle(options.loginLimits);
  ProxyApi api(profiles, signer, throttle, options.minClientBuild);
  HttpListener listener(api, HttpLimits{}, options.tls, options.trustedProxies, logLine);
  WebhookNotifier notifier(store, logLine);
  CarAutomation automation(profiles, notifier, workFolderFor(options.database), logLine);
  MinuteScheduler scheduler([&automation] { return automation.passForEveryCar(); });

  const auto port = listener.bind(options.host, options.port);
  if (!port) {
    logLine("cannot listen on " + options.host + ":" + std::to_string(options.port));
    return 1;
  }
  std::thread signalWatcher = watchSignals(app, listener, scheduler, options.automation);
  signalWatcher.detach();
  logLine("database " + describe(options.database) + ", schema version " +
          std::to_string(store.schemaVersion()));
  bool served = true;
  std::thread http([&] {
    served = listener.serve();
    if (!served) onEventLoop(app, [] { QCoreApplication::exit(1); });
  });
  if (options.automation == ServerOptions::Automation::EveryMinute) scheduler.start();
  logLine("listening on " + options.host + ":" + std::to_string(*port) +
          (options.tls ? " (HTTPS)" : " (HTTP)"));
  const int exitCode = app.exec();
  listener.stop();
  http.join();
  return served ? exitCode : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The database holds password hashes and the key files sign tokens and seal passwords:
  // owner-only, all of them.
  ::umask(077);
  QCoreApplication app(argc, argv);
  // The cycle's console trace is for debugging: off unless asked for.
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    QLoggingCategory::setFilterRules("voltaro.*.debug=false\nvoltaro.*.info=false");
  }
  try {
    const ServerOptions options =
        parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << serverUsage();
      return 0;
    }
    return serve(app, options);
  } catch (const OptionsError& e) {
    std::cerr << "voltaro-server: " << e.what() << "\n\n" << serverUsage();
    return 2;
  } catch (const std::exception& e) {
    logLine(e.what());
    return 1;
  }
}
