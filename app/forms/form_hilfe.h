#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

namespace voltaro {

class AppShell;
enum class ThemeMode;

// The theme mode as the help screen names it: "Auto", "Normal" or "Dunkel".
QString themeModeWord(ThemeMode mode);

// The help screen's card text: program, version, build, theme mode and data folder, one a line.
QString appTitel(const QString& version, const QString& build, ThemeMode mode,
                 const QString& dataDir);

// The help screen: the program's version and data folder, the theme menu, the manual's address
// and the help site, a test of messages, and the deletion of all local data, which ends the
// program.
class FormHilfe : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormHilfePresenter)
  Q_PROPERTY(QString appTitel READ appTitel NOTIFY changed)
  // The theme menu: {label, mode} of "Auto", "Normal", "Dunkel".
  Q_PROPERTY(QVariantList themeModes READ themeModes CONSTANT)
  Q_PROPERTY(QString manualUrl READ manualUrl CONSTANT)
  Q_PROPERTY(QStringList buttonTexts READ buttonTexts CONSTANT)

 public:
  // The screen in the running window.
  explicit FormHilfe(QObject* parent = nullptr);
  FormHilfe(AppShell& shell, QObject* parent = nullptr);

  QString appTitel() const;
  static QVariantList themeModes();
  static QString manualUrl();
  // "Anleitung zur App", "Testnachrichten senden", "Lokale App-Daten löschen".
  QStringList buttonTexts() const;

  // A choice in the theme menu, by the mode's stored name.
  Q_INVOKABLE void chooseThemeMode(const QString& mode);
  // "Anleitung zur App": the help site's start page in the browser.
  Q_INVOKABLE void openHelpSite() const;
  Q_INVOKABLE void testNachrichten() const;
  // "Lokale App-Daten löschen": asks first; on yes deletes both databases, closes every screen
  // (`closeAll`) and ends the program with exit code 0.
  Q_INVOKABLE void deleteLocalData();
  QCoro::Task<> deleteLocalDataTask();

 signals:
  void changed();
  void closeAll();

 private:
  AppShell& shell_;
};

}  // namespace voltaro
