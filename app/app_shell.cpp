/*
 * Holds what the whole window shares and registers itself as the running shell, which the free
 * functions at the end use to reach the dialogs, the repository and the texts. Routes and
 * confirmations are requested by queued signals and then awaited in `answers_` under a key, either
 * the route or `kConfirmKey`. The window answers through routeClosed() and confirmAnswered().
 * chooseLanguage() writes the code into every car, saves each one and only then calls the restart
 * callback.
 */
#include "app/app_shell.h"

#include <QHash>

#include "app/l10n/sp.h"
#include "app/ladescreen_service.h"
#include "app/qml_types.h"
#include "app/theme_notifier.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// The shell built most recently. Only that shell's own destructor clears it.
AppShell* runningShell = nullptr;

// The answer of the yes/no dialog is waited for under this key; routes all begin with "/".
const QString kConfirmKey = u"confirm"_s;

// Read only when the shell is built, so the language stays the same for the run even if another
// car is shown later. Without a shown car, resolveAppLanguage is given an empty code.
QString shownCarLanguage() {
  const auto& shown = globals().anzeigeAutoProfile;
  return resolveAppLanguage(shown ? QString::fromStdString(shown->config.sprache) : QString());
}

// The QML page of each screen.
QString screenFile(const QString& route) {
  // Built on the first call. Its keys have to match routes(); value() gives an empty file name for
  // an unknown key.
  static const QHash<QString, QString> built{
      // The settings forms and info screens.
      {u"/FormConfig"_s, u"FormConfig.qml"_s},
      {u"/FormDaciaAnmeldedaten"_s, u"FormDaciaAnmeldedaten.qml"_s},
      {u"/FormInfos"_s, u"FormInfos.qml"_s},
      {u"/FahrtTabelle"_s, u"FormFahrtTabelle.qml"_s},
      {u"/FormHilfe"_s, u"FormHilfe.qml"_s},
      {u"/FormPayPal"_s, u"FormPayPal.qml"_s},
      // The program screens.
      {u"/FormLadeprogramm"_s, u"FormLadeprogramm.qml"_s},
      {u"/FormKlimaanlage"_s, u"FormKlimaanlage.qml"_s},
      {u"/FormUnterbrechung"_s, u"FormUnterbrechung.qml"_s},
      // The server and notification forms.
      {u"/FormServerConfig"_s, u"FormServerConfig.qml"_s},
      {u"/FormBenachrichtigung"_s, u"FormBenachrichtigung.qml"_s},
  };
  return built.value(route);
}

}  // namespace

AppShell::AppShell(Core& core, ThemeNotifier& theme, Restart restart, QObject* parent)
    : QObject(parent),
      core_(core),
      texts_(lookupAppLocalizations(shownCarLanguage())),
      sp_(new Sp(*texts_, this)),
      theme_(theme),
      ladescreen_(new LadescreenService(this)),
      restart_(std::move(restart)) {
  // A second shell replaces the one registered before it.
  runningShell = this;
}

AppShell::~AppShell() {
  // Without this check, an older shell destroyed after a newer one was built would clear the newer
  // registration.
  if (runningShell == this) runningShell = nullptr;
}

AppShell* AppShell::instance() {
  return runningShell;
}

// startApplication checks `--route` against this list, and routeSource() filters with it, so
// screenFile() needs an entry for each route here.
const QStringList& AppShell::routes() {
  static const QStringList all = {"/FormConfig",       "/FormLadeprogramm",      "/FormKlimaanlage",
                                  "/FormServerConfig", "/FormDaciaAnmeldedaten", "/FormInfos",
                                  "/FormPayPal",       "/FormBenachrichtigung",  "/FahrtTabelle",
                                  "/FormHilfe",        "/FormUnterbrechung"};
  return all;
}

QString AppShell::routeTitle(const QString& route) const {
  const AppLocalizations& t = *texts_;
  if (route == "/FormConfig") return t.konfiguration();
  if (route == "/FormLadeprogramm") return t.ladekonfiguration();
  if (route == "/FormKlimaanlage") return t.klimaanlageProgrammieren();
  if (route == "/FormServerConfig") return t.konfigurationProxyserver();
  // These three titles are fixed strings and do not follow the language.
  if (route == "/FormDaciaAnmeldedaten") return u"Dacia-Anmeldedaten"_s;
  if (route == "/FormInfos") return u"Log der Verbindungen"_s;
  if (route == "/FormPayPal") return t.cappuccinoUnterstuetzung();
  if (route == "/FormBenachrichtigung") return t.benachrichtigung();
  if (route == "/FahrtTabelle") return t.statistik();
  if (route == "/FormHilfe") return u"Voltaro"_s;
  if (route == "/FormUnterbrechung") return t.serverabfrageUnterbrechung();
  return {};
}

QString AppShell::routeSource(const QString& route) const {
  // Checking routes() first makes an unknown route give an empty source instead of a module path
  // built from an empty file name.
  return routes().contains(route) ? qmlModuleFile(screenFile(route)).toString() : QString();
}

QCoro::Task<QVariant> AppShell::openRoute(QString route) {
  // Asked for after this task listens, so a screen closed at once is not missed.
  QMetaObject::invokeMethod(
      this, [this, route] { emit routeRequested(route); }, Qt::QueuedConnection);
  // The result is whatever the window passes to routeClosed() for this route.
  co_return co_await answers_.wait(route);
}

void AppShell::routeClosed(const QString& route, const QVariant& result) {
  answers_.answer(route, result);
}

void AppShell::showAlertDialog(const QString& title, const QString& message,
                               const QString& button) {
  emit alertRequested(title, message, button);
}

QCoro::Task<bool> AppShell::confirm(QString title, QString message, QString noText,
                                    QString yesText) {
  QMetaObject::invokeMethod(
      this, [=, this] { emit confirmRequested(title, message, noText, yesText); },
      Qt::QueuedConnection);
  // All confirmations wait under the one key `kConfirmKey`. It cannot collide with a route,
  // because every route begins with "/".
  const QVariant yes = co_await answers_.wait(kConfirmKey);
  co_return yes.toBool();
}

void AppShell::confirmAnswered(bool yes) {
  answers_.answer(kConfirmKey, yes);
}

// Start-up shows the first car and takes its language, so the choice is stored with every car:
// the language after the restart is the chosen one, whichever car was shown.
QCoro::Task<> AppShell::chooseLanguage(QString code) {
  // With no shown car, nothing is saved and the program does not restart.
  if (!globals().anzeigeAutoProfile) co_return;
  // Copies the list of shared pointers, so the loop keeps its own list while it awaits the saves.
  const auto cars = globals().autoProfiles;
  for (const auto& car : cars) {
    car->config.sprache = code.toStdString();
    // The saves run one after another. If one throws, the loop stops and the restart below is
    // never reached.
    co_await saveForUser(core_.repository(), car);
  }
  restart_();
}

void showAlertDialog(const QString& title, const QString& message, const QString& button) {
  // With no running shell, the alert is dropped without notice.
  if (auto* shell = AppShell::instance()) shell->showAlertDialog(title, message, button);
}

AutoProfileRepository* runningRepository() {
  AppShell* shell = AppShell::instance();
  return shell ? &shell->core().repository() : nullptr;
}

const AppLocalizations& runningTexts() {
  if (AppShell* shell = AppShell::instance()) return shell->texts();
  // Built once, for callers that run when no window exists.
  static const auto german = lookupAppLocalizations(u"de"_s);
  return *german;
}

}  // namespace voltaro
