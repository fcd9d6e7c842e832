// The application's entry point: reads its options, starts the core with the stored cars,
// builds the window hidden and fetches every car behind its busy overlay.
#include "app/app_main.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/app_shell.h"
#include "app/my_app.h"
#include "app/my_home_page.h"
#include "app/platform_bridge.h"
#include "core/app_initializer_service.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "core/version.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;

// The options a portable install, a demo or the documentation needs; every other argument is
// ignored.
struct Options {
  std::optional<fs::path> dataDir;
  std::optional<std::string> settingsFile;
  std::optional<QString> route;  // open this screen over the home screen at once
};

Options parseOptions(const QStringList& arguments) {
  Options o;
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
    const QString& option = arguments[i];
    if (option == u"--data-dir") o.dataDir = fs::path(arguments[++i].toStdString());
    if (option == u"--settings") o.settingsFile = arguments[++i].toStdString();
    if (option == u"--route") o.route = arguments[++i];
  }
  if (!o.settingsFile) {
    const QString fromEnvironment = qEnvironmentVariable("VOLTARO_SETTINGS");
    if (!fromEnvironment.isEmpty()) o.settingsFile = fromEnvironment.toStdString();
  }
  return o;
}

// The preference store: the user's own, or one beside a data folder given on the command line
// (so a demo or a portable install leaves the user's preferences alone).
std::unique_ptr<QSettings> openPreferences(const std::optional<fs::path>& dataDir) {
  if (!dataDir) return std::make_unique<QSettings>("Voltaro", "voltaro");
  const auto file = QString::fromStdString((*dataDir / "preferences.ini").string());
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// The started application, members in the order they are built and so destroyed in reverse:
// the screens go before the core they show.
class StartedApp final : public AppView {
 public:
  StartedApp(const Options& options, PlatformServices& services) {
    if (options.settingsFile) {
      installServiceSettings(ServiceSettings::loadFile(*options.settingsFile));
    }
    const fs::path dataDir = options.dataDir.value_or(AppInitializerService::defaultDataDir());
    core_ = std::make_unique<Core>(dataDir, *services.secureStore, VOLTARO_BUILD_NUMBER);
    blockOn(AppInitializerService::startUpFromStore(*core_));
    preferences_ = openPreferences(options.dataDir);
  }

  // Builds the window; false when its QML could not be loaded.
  bool buildWindow() {
    ui_ = std::make_unique<MyApp>(*core_, *preferences_, [this] {
      restartRequested_ = true;
      QCoreApplication::exit(0);
    });
    return ui_->window() != nullptr;
  }

  // The first fetch of every car, and the screen asked for on the command line.
  void begin(const std::optional<QString>& route) {
    ui_->homePage().fetchAtStartUp();
    if (route) emit ui_->shell().routeRequested(*route);
  }

  QQuickWindow& window() const override { return *ui_->window(); }
  bool restartRequested() const override { return restartRequested_; }

 private:
  std::unique_ptr<Core> core_;
  std::unique_ptr<QSettings> preferences_;
  std::unique_ptr<MyApp> ui_;
  bool restartRequested_ = false;
};

void setUpToolkit() {
  QCoreApplication::setOrganizationName("Voltaro");
  QCoreApplication::setApplicationName("voltaro");
  QQuickStyle::setStyle(QStringLiteral("Material"));
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    QLoggingCategory::setFilterRules("voltaro.*.debug=false");
  }
}

}  // namespace

std::unique_ptr<AppView> startApplication(const QStringList& arguments,
                                          PlatformServices& services) {
  setUpToolkit();
  const Options options = parseOptions(arguments);
  if (options.route && !AppShell::routes().contains(*options.route)) {
    std::cerr << "voltaro: no screen has the route " << options.route->toStdString()
              << "; the routes are " << AppShell::routes().join(' ').toStdString() << std::endl;
    return nullptr;
  }
  PlatformBridge::registerServices(services);
  std::unique_ptr<StartedApp> app;
  try {
    app = std::make_unique<StartedApp>(options, services);
  } catch (const std::exception& e) {
    std::cerr << "voltaro: the start failed: " << e.what() << std::endl;
    return nullptr;
  }
  if (!app->buildWindow()) {
    std::cerr << "voltaro: the main window could not be loaded" << std::endl;
    return nullptr;
  }
  app->begin(options.route);
  return app;
}

}  // namespace voltaro
