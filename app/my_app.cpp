#include "app/my_app.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

#include "app/my_home_page.h"
#include "app/qml_types.h"
#include "app/theme_notifier.h"

namespace voltaro {

MyApp::MyApp(QSettings& preferences, AppShell::Restart restart)
    : theme_(
          std::make_unique<ThemeNotifier>(ThemeNotifier::readThemeMode(preferences), preferences)),
      shell_(std::make_unique<AppShell>(*theme_, std::move(restart))),
      homePage_(std::make_unique<MyHomePage>(*shell_)) {
  registerQmlTypes();
  engine_ = std::make_unique<QQmlApplicationEngine>();
  QQmlApplicationEngine& engine = *engine_;
  QQmlContext* context = engine.rootContext();
  context->setContextProperty(QStringLiteral("app"), shell_.get());
  context->setContextProperty(QStringLiteral("sp"), shell_->sp());
  context->setContextProperty(QStringLiteral("homePage"), homePage_.get());
  engine.load(QUrl(QStringLiteral("qrc:/voltaro/qml/MyApp.qml")));
  if (!engine.rootObjects().isEmpty()) {
    window_ = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  }
}

MyApp::~MyApp() = default;

}  // namespace voltaro
