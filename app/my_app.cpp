#include "app/my_app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>
#include <atomic>
#include <cstdio>

#include "app/map/map_network.h"
#include "app/my_home_page.h"
#include "app/qml_types.h"
#include "app/theme_notifier.h"

namespace voltaro {
namespace {

// Qt's own texts (standard buttons, context menus) in the language in use, when installed.
std::unique_ptr<QTranslator> installToolkitTexts(const QString& language) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

// With VOLTARO_REPORT_FIRST_FRAME set, the moment the window's first frame reached the screen is
// written to standard error as milliseconds since the Unix epoch, so a script that notes when it
// started the program can tell the cold start's length. The frame may be swapped on the render
// thread, hence the direct connection and the atomic flag.
void reportFirstFrameWhenAsked(QQuickWindow& window) {
  if (qEnvironmentVariableIsEmpty("VOLTARO_REPORT_FIRST_FRAME")) return;
  auto reported = std::make_shared<std::atomic<bool>>(false);
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [reported] {
        if (reported->exchange(true)) return;
        std::fprintf(stderr, "voltaro: first frame at %lld\n",
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stderr);
      },
      Qt::DirectConnection);
}

}  // namespace

MyApp::MyApp(Core& core, QSettings& preferences, AppShell::Restart restart)
    : theme_(
          std::make_unique<ThemeNotifier>(ThemeNotifier::readThemeMode(preferences), preferences)),
      shell_(std::make_unique<AppShell>(core, *theme_, std::move(restart))),
      homePage_(std::make_unique<MyHomePage>(*shell_)) {
  toolkitTexts_ = installToolkitTexts(shell_->language());
  engine_ = std::make_unique<QQmlApplicationEngine>();
  QQmlApplicationEngine& engine = *engine_;
  installMapNetwork(engine);
  installQmlModule(engine, *shell_, *homePage_);
  engine.load(qmlModuleFile(QStringLiteral("MyApp.qml")));
  if (!engine.rootObjects().isEmpty()) {
    window_ = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  }
  if (window_) reportFirstFrameWhenAsked(*window_);
}

MyApp::~MyApp() {
  if (toolkitTexts_) QCoreApplication::removeTranslator(toolkitTexts_.get());
}

}  // namespace voltaro
