#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>

namespace voltaro {

class AppShell;

// The main menu of the home screen: ten entries that open screens, one of them a sub-menu of
// languages. Each entry is {label, value, route}; the language entry has no route.
class MainAppMenu : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MainAppMenuPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QVariantList entries READ entries CONSTANT)
  Q_PROPERTY(QVariantList languages READ languages CONSTANT)

 public:
  // `onConfigChanged` runs after the settings screen has been closed.
  MainAppMenu(AppShell& shell, std::function<void()> onConfigChanged, QObject* parent = nullptr);

  QVariantList entries() const;
  // {label, value} of each language, in menu order.
  static QVariantList languages();

  // Opens the entry's screen and waits until it is closed.
  QCoro::Task<> choose(QString value);
  Q_INVOKABLE void chooseEntry(const QString& value);
  // Saves the language for the shown car and restarts the program in it.
  Q_INVOKABLE void chooseLanguage(const QString& code);

 private:
  AppShell& shell_;
  std::function<void()> onConfigChanged_;
};

}  // namespace voltaro
