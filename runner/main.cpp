// voltaro: the program. Creates the main window with the application library inside it,
// registers the platform's services, hands on the command-line arguments and runs the event
// loop until the window is closed. It knows nothing of what the application shows.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <iostream>
#include <optional>

#include "runner/host_window.h"
#include "runner/platform_plugins.h"
#include "runner/restart.h"

#ifdef _WIN32
#include <windows.h>

#include "runner/win32/com_apartment.h"
#include "runner/win32/command_line.h"
#include "runner/win32/console.h"
#endif

namespace {

// The arguments after the program's path, as the application gets them: on Windows the
// process's UTF-16 command line split as the shell does; elsewhere as the system passed them.
QStringList programArguments(int argc, char** argv) {
  QStringList arguments;
#ifdef _WIN32
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  for (const std::string& argument : voltaro::win32::commandLineArguments(GetCommandLineW())) {
    arguments << QString::fromStdString(argument);
  }
#else
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
#endif
  return arguments;
}

// `--screenshot FILE`: save what the window shows once drawn, then end (for the
// documentation and the tests).
std::optional<QString> screenshotFile(const QStringList& arguments) {
  const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
  if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
  return arguments[at + 1];
}

// Saves the window once its screens have been laid out and drawn, then ends the program (exit
// code 1 when the file cannot be written).
void saveScreenshotAndQuit(QQuickWindow& window, const QString& file) {
  constexpr int kSettleMs = 1500;
  QTimer::singleShot(kSettleMs, &window, [&window, file] {
    const bool saved = window.grabWindow().save(file);
    if (!saved) std::cerr << "voltaro: cannot write " << file.toStdString() << std::endl;
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

// Without a display Qt would abort with a terse message; say what is missing instead.
bool displayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const auto set = [](const char* name) { return !qEnvironmentVariableIsEmpty(name); };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  voltaro::win32::setUpConsole();
  const voltaro::win32::ComApartment com;
#endif
  if (!displayAvailable()) {
    std::cerr << "voltaro: no display to open the window on: set DISPLAY (X11) or "
                 "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one"
              << std::endl;
    return 1;
  }
  bool restart = false;
  int exitCode = 0;
  {
    QGuiApplication application(argc, argv);
    const QStringList arguments = programArguments(argc, argv);
    voltaro::runner::HostWindow host;
    if (!host.create(arguments, voltaro::runner::platformServices())) {
      std::cerr << "Failed to create view controller." << std::endl;
      return 1;
    }
    if (const auto file = screenshotFile(arguments)) saveScreenshotAndQuit(host.window(), *file);
    exitCode = application.exec();
    restart = host.restartRequested();
  }  // the application, its saves and its window end here, before a restart
  return restart ? voltaro::runner::restartInPlace(argv) : exitCode;
}
