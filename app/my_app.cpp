#include "app/my_app.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>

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
}

MyApp::~MyApp() {
  if (toolkitTexts_) QCoreApplication::removeTranslator(toolkitTexts_.get());
}

}  // namespace voltaro
