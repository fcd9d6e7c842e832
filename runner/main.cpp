// voltaro: the desktop program. Starts the core with the stored cars, opens the main window at
// once and fetches every car behind its busy overlay; closing the window ends the program.
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/app_shell.h"
#include "app/my_app.h"
#include "app/my_home_page.h"
#include "core/app_initializer_service.h"
#include "core/storage/secure_storage_impl.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "core/version.h"

namespace {

namespace fs = std::filesystem;

// The options a portable install, a demo or the documentation needs; every other argument is
// ignored.
struct Arguments {
  std::optional<fs::path> dataDir;
  std::optional<std::string> settingsFile;
  std::optional<QString> screenshotFile;  // save the window once drawn, then end
  std::optional<QString> route;           // open this screen over the home screen at once
};

Arguments parseArguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--data-dir") a.dataDir = fs::path(argv[++i]);
    if (option == "--settings") a.settingsFile = argv[++i];
    if (option == "--screenshot") a.screenshotFile = QString::fromLocal8Bit(argv[++i]);
    if (option == "--route") a.route = QString::fromLocal8Bit(argv[++i]);
  }
  if (!a.settingsFile) {
    const char* fromEnvironment = std::getenv("VOLTARO_SETTINGS");
    if (fromEnvironment && *fromEnvironment) a.settingsFile = fromEnvironment;
  }
  return a;
}

// Without a display Qt would abort with a terse message; say what is missing instead.
bool displayAvailable() {
  const auto set = [](const char* name) { return !qEnvironmentVariableIsEmpty(name); };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The preference store: the user's own, or one beside a data folder given on the command line
// (so a demo or a portable install leaves the user's preferences alone).
std::unique_ptr<QSettings> openPreferences(const std::optional<fs::path>& dataDir) {
  if (!dataDir) return std::make_unique<QSettings>("Voltaro", "voltaro");
  const auto file = QString::fromStdString((*dataDir / "preferences.ini").string());
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Saves what the window shows once the cards have been laid out and drawn, then ends the
// program (exit code 1 when the file cannot be written).
void saveScreenshotAndQuit(QQuickWindow& window, const QString& file) {
  constexpr int kSettleMs = 1500;
  QTimer::singleShot(kSettleMs, &window, [&window, file] {
    const bool saved = window.grabWindow().save(file);
    if (!saved) std::cerr << "voltaro: cannot write " << file.toStdString() << std::endl;
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

void restartProgram() {
  QProcess::startDetached(QCoreApplication::applicationFilePath(),
                          QCoreApplication::arguments().mid(1));
  QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace voltaro;
  if (!displayAvailable()) {
    std::cerr << "voltaro: no display to open the window on: set DISPLAY (X11) or "
                 "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one"
              << std::endl;
    return 1;
  }
  QGuiApplication application(argc, argv);
  application.setOrganizationName("Voltaro");
  application.setApplicationName("voltaro");
  QQuickStyle::setStyle(QStringLiteral("Material"));
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    QLoggingCategory::setFilterRules("voltaro.*.debug=false");
  }

  std::unique_ptr<QSettings> preferences;
  SecureStorageImpl storage;
  std::unique_ptr<Core> core;
  const Arguments arguments = parseArguments(argc, argv);
  try {
    if (arguments.settingsFile) {
      installServiceSettings(ServiceSettings::loadFile(*arguments.settingsFile));
    }
    const fs::path dataDir = arguments.dataDir.value_or(AppInitializerService::defaultDataDir());
    core = std::make_unique<Core>(dataDir, storage, VOLTARO_BUILD_NUMBER);
    blockOn(AppInitializerService::startUpFromStore(*core));
    preferences = openPreferences(arguments.dataDir);
  } catch (const std::exception& e) {
    std::cerr << "voltaro: the start failed: " << e.what() << std::endl;
    return 1;
  }

  if (arguments.route && !AppShell::routes().contains(*arguments.route)) {
    std::cerr << "voltaro: no screen has the route " << arguments.route->toStdString()
              << "; the routes are " << AppShell::routes().join(' ').toStdString() << std::endl;
    return 1;
  }
  MyApp ui(*core, *preferences, restartProgram);
  if (!ui.window()) {
    std::cerr << "voltaro: the main window could not be loaded" << std::endl;
    return 1;
  }
  ui.window()->show();
  ui.homePage().fetchAtStartUp();
  if (arguments.route) emit ui.shell().routeRequested(*arguments.route);
  if (arguments.screenshotFile) saveScreenshotAndQuit(*ui.window(), *arguments.screenshotFile);
  return application.exec();
}
