#pragma once

#include <QObject>
#include <QSettings>
#include <memory>

#include "app/app_shell.h"

class QQmlApplicationEngine;
class QTranslator;
class QQuickWindow;

namespace voltaro {

class Core;
class MyHomePage;
class ThemeNotifier;

// The user interface of a started core: the theme from the preferences, the shell, the home
// screen's state, and the QML engine with the main window. Create it after the core start-up
// (the shown car decides the language).
class MyApp {
 public:
  MyApp(Core& core, QSettings& preferences, AppShell::Restart restart);
  ~MyApp();

  QQmlApplicationEngine& engine() const { return *engine_; }
  // The main window, created hidden; null when the QML could not be loaded.
  QQuickWindow* window() const { return window_; }
  ThemeNotifier& themeNotifier() const { return *theme_; }
  AppShell& shell() const { return *shell_; }
  MyHomePage& homePage() const { return *homePage_; }

 private:
  std::unique_ptr<ThemeNotifier> theme_;
  std::unique_ptr<AppShell> shell_;
  std::unique_ptr<MyHomePage> homePage_;
  std::unique_ptr<QTranslator> toolkitTexts_;
  // Last, so the screens go before the objects they show.
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
};

}  // namespace voltaro
