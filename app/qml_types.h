#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QQmlEngine>
#include <QUrl>

#include "app/app_shell.h"
#include "app/l10n/sp.h"
#include "app/my_home_page.h"

namespace voltaro {

// The QML module "Voltaro": the screens' files (compiled ahead of time) and the C++ types they
// use. The window's shared objects are made in C++ before the engine and stay C++'s; QML reads
// them as the singletons `AppShell`, `Sp` (the texts) and `HomePageState`.

// A file of the module, as the engine loads it ("MyApp.qml").
QUrl qmlModuleFile(const QString& fileName);

// Lets `engine` import the module, whose singletons are then `shell`, its texts and `homePage`.
// Call before the engine loads anything; the objects must outlive the engine.
void installQmlModule(QQmlEngine& engine, AppShell& shell, MyHomePage& homePage);

namespace qml {

// The singletons: each hands the engine the object C++ made. The module's other types are
// registered in their own classes (QML_ELEMENT, QML_VALUE_TYPE, ...).

struct AppShellSingleton {
  Q_GADGET
  QML_FOREIGN(voltaro::AppShell)
  QML_NAMED_ELEMENT(AppShell)
  QML_SINGLETON

 public:
  static AppShell* create(QQmlEngine*, QJSEngine*);
};

struct SpSingleton {
  Q_GADGET
  QML_FOREIGN(voltaro::Sp)
  QML_NAMED_ELEMENT(Sp)
  QML_SINGLETON

 public:
  static Sp* create(QQmlEngine*, QJSEngine*);
};

struct HomePageSingleton {
  Q_GADGET
  QML_FOREIGN(voltaro::MyHomePage)
  QML_NAMED_ELEMENT(HomePageState)
  QML_SINGLETON

 public:
  static MyHomePage* create(QQmlEngine*, QJSEngine*);
};

}  // namespace qml
}  // namespace voltaro
