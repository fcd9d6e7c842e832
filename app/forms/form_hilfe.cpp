/*
 * Backs the help screen by building the info text and the theme menu from the application shell's
 * state, passing theme choices to the shell's theme notifier and running the deletion of local
 * data as a UI task. The notifier's themeModeChanged is relayed as `changed`, so the title text,
 * which names the mode, is reread after each choice. The deletion asks first, then tries to remove
 * the database, closes every screen and exits.
 */
#include "app/forms/form_hilfe.h"

#include <QPointer>
#include <QVariantMap>
#include <exception>

#include "app/app_shell.h"
#include "app/desktop_actions.h"
#include "app/theme_notifier.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/support/settings.h"
#include "core/version.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// One theme-menu entry: the word shown (label) and the name that setThemeModeByName takes back
// (mode).
QVariantMap themeChoice(ThemeMode mode) {
  return {{"label", themeModeWord(mode)}, {"mode", themeModeName(mode)}};
}

}  // namespace

QString themeModeWord(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::Light:
      return u"Normal"_s;
    case ThemeMode::Dark:
      return u"Dunkel"_s;
    case ThemeMode::System:
      // System, and any value other than the two named above, falls through to "Auto".
      break;
  }
  return u"Auto"_s;
}

QString appTitel(const QString& version, const QString& build, ThemeMode mode,
                 const QString& dataDir) {
  return u"Voltaro \n Version "_s + version + u" \n Build "_s + build + u" \n  Anzeigemode: "_s +
         themeModeWord(mode) + u" \n Datenpfad: "_s + dataDir;
}

FormHilfe::FormHilfe(QObject* parent) : FormHilfe(*AppShell::instance(), parent) {}

FormHilfe::FormHilfe(AppShell& shell, QObject* parent) : QObject(parent), shell_(shell) {
  connect(shell.themeNotifier(), &ThemeNotifier::themeModeChanged, this, &FormHilfe::changed);
}

QString FormHilfe::appTitel() const {
  const Globals& state = shell_.core().state();
  return voltaro::appTitel(QStringLiteral(VOLTARO_VERSION),
                           QString::fromStdString(state.appBuildNumber),
                           shell_.themeNotifier()->mode(), QString::fromStdString(state.dir));
}

QVariantList FormHilfe::themeModes() {
  return {themeChoice(ThemeMode::System), themeChoice(ThemeMode::Light),
          themeChoice(ThemeMode::Dark)};
}

QString FormHilfe::manualUrl() {
  return QString::fromStdString(serviceSettings().manualUrl);
}

QStringList FormHilfe::buttonTexts() const {
  const AppLocalizations& texts = shell_.texts();
  return {texts.anleitungZurApp(), texts.testnachrichtenSenden(), texts.lokaleAppDatenLoeschen()};
}

void FormHilfe::chooseThemeMode(const QString& mode) {
  shell_.themeNotifier()->setThemeModeByName(mode);
}

void FormHilfe::openHelpSite() const {
  launchInBrowser(QUrl(QString::fromStdString(serviceSettings().helpSiteUrl)));
}

void FormHilfe::testNachrichten() const {
  shell_.showAlertDialog(u"Nachrichten"_s, u"Notification nicht erlaubt oder eingerichtet"_s);
}

void FormHilfe::deleteLocalData() {
  startFromUi(deleteLocalDataTask(), buttonTexts().last());
}

QCoro::Task<> FormHilfe::deleteLocalDataTask() {
  // A local reference, so the coroutine reaches the shell after its suspensions without going
  // through `this`.
  AppShell& shell = shell_;
  // The form may be destroyed while the dialog or the deletion is pending; `self` then turns null
  // and closeAll is skipped.
  QPointer<FormHilfe> self(this);
  const AppLocalizations& texts = shell.texts();
  const bool yes = co_await shell.confirm(texts.warnung(), texts.alleLokalenDatenLoeschenFrage(),
                                          texts.abbrechen(), texts.loeschenUndBeenden());
  if (!yes) co_return;
  // The program ends in any case: a store that could not be removed is only traced.
  try {
    co_await shell.core().repository().deleteLocalDatabase();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "local data not deleted:" << e.what();
  }
  if (self) emit self->closeAll();
  // Reached whether the form is gone or the deletion threw, so the program exits in every case
  // once the user said yes.
  desktopActions().exit(0);
}

}  // namespace voltaro
