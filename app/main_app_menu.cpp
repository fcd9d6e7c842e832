/*
 * Builds the home menu's entries from the current texts and opens the chosen entry's screen
 * through the shell. chooseEntry and chooseLanguage start coroutines from the interface; choose
 * finds the route by the entry's value, awaits the screen and, for the settings entry only, calls
 * the config callback afterwards.
 */
#include "app/main_app_menu.h"

#include <QVariantMap>

#include "app/app_shell.h"
#include "app/ui_task.h"

namespace voltaro {
namespace {

// The value of the settings entry, the only one whose closing runs onConfigChanged_.
constexpr const char* kConfigEntry = "Konfiguration";
constexpr const char* kLanguageEntry = "language";

QVariantMap entry(const QString& label, const QString& value, const QString& route) {
  return {{"label", label}, {"value", value}, {"route", route}};
}

}  // namespace

MainAppMenu::MainAppMenu(AppShell& shell, std::function<void()> onConfigChanged, QObject* parent)
    : QObject(parent), shell_(shell), onConfigChanged_(std::move(onConfigChanged)) {}

// Labels are read anew on each call, from whatever texts the shell holds.
QVariantList MainAppMenu::entries() const {
  const AppLocalizations& t = shell_.texts();
  return {
      entry(t.konfiguration(), kConfigEntry, "/FormConfig"),
      entry(t.konfigurationProxyserver(), "Konfiguration-Server", "/FormServerConfig"),
      entry(t.daciaAnmeldedaten(), "DaciaAnmeldedaten", "/FormDaciaAnmeldedaten"),
      entry(t.log(), "Log", "/FormInfos"),
      entry(t.benachrichtigung(), "Benachrichtigung", "/FormBenachrichtigung"),
      entry(t.cappuccino(), "Cappuccino", "/FormPayPal"),
      entry(t.statistik(), "Statistik", "/FahrtTabelle"),
      entry(t.unterbrechung(), "Unterbrechung", "/FormUnterbrechung"),
      entry(t.sprache(), kLanguageEntry, QString()),
      entry(t.hilfe(), "Hilfe", "/FormHilfe"),
  };
}

QVariantList MainAppMenu::languages() {
  return {
      QVariantMap{{"label", "English"}, {"value", "en"}},
      QVariantMap{{"label", "Deutsch"}, {"value", "de"}},
      QVariantMap{{"label", "Polski"}, {"value", "pl"}},
      QVariantMap{{"label", "Français"}, {"value", "fr"}},
      QVariantMap{{"label", "Español"}, {"value", "es"}},
      QVariantMap{{"label", "Română"}, {"value", "ro"}},
  };
}

QCoro::Task<> MainAppMenu::choose(QString value) {
  QString route;
  for (const QVariant& e : entries()) {
    const QVariantMap m = e.toMap();
    // There is no break, so a later entry with the same value would win; all ten values differ.
    if (m.value("value").toString() == value) route = m.value("route").toString();
  }
  // The language entry has an empty route, so choosing it, like an unknown value, does nothing
  // here.
  if (route.isEmpty()) co_return;
  co_await shell_.openRoute(route);
  if (value == kConfigEntry) onConfigChanged_();
}

void MainAppMenu::chooseEntry(const QString& value) {
  startFromUi(choose(value), value);
}

void MainAppMenu::chooseLanguage(const QString& code) {
  startFromUi(shell_.chooseLanguage(code), shell_.texts().sprache());
}

}  // namespace voltaro
