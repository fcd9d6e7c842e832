/*
 * Presents the climate card and its two buttons. The text helpers rank the car's reported climate
 * state over pending requests. `sofortStarten` sets the immediate-start flag, saves, runs the
 * car's evaluation cycle directly and redraws before and after it. `konfigurieren` opens the
 * climate form and redraws only when it reports a save.
 */
#include "app/cards/klima_starten.h"

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

QString programTime(KlimaProgramm program, DateTime at) {
  if (program == KlimaProgramm::Kein_Programm) return {};
  return QString::fromStdString(at.toLocal().ddMMyyyyHHmm());
}

}  // namespace

QString klimaZeit(const LadeKlimaKonfig& lk) {
  return programTime(lk.klimaProgramm, lk.klimaDatumZeit);
}

QString klimaWiederholungText(const LadeKlimaKonfig& lk, const AppLocalizations& sp) {
  return lk.wiederholungKlimaprogramm ? sp.ja() : sp.nein();
}

QString klimaTest(const AutoProfile& shown, const AppLocalizations& sp) {
  // The car's report wins. Any status other than "off" reads as on, even while a start request or
  // attempt is pending.
  if (shown.autoInfos.hvacStatus.hvacStatus != "off") return sp.an();
  const int attempt = shown.arbeitsdaten.befehlKlimaStart;
  // The attempt counter is checked before the request flag, so once a start has been sent, its
  // attempt number replaces the "recorded" text.
  if (attempt >= 1) return sp.klimastartGesendet(attempt);
  return shown.ladeKlimaKonfig.klimaSofortStarten ? sp.klimastartAufgenommen() : sp.aus();
}

KlimaStarten::KlimaStarten(AppShell& shell, QObject* parent)
    : CardPresenter(parent), shell_(shell), sp_(shell.texts()) {
  refresh();
}

void KlimaStarten::show(const AutoProfile& shown) {
  const LadeKlimaKonfig& lk = shown.ladeKlimaKonfig;
  title_ = sp_.klimaanlage();
  rows_ = {
      {u"klimaProgramm"_s, {klimaZeit(lk), sp_.wiederholung(), klimaWiederholungText(lk, sp_)}},
      {u"klimaanlageHeizung"_s, {sp_.klimaanlageHeizung(), klimaTest(shown, sp_)}},
  };
}

void KlimaStarten::sofortStarten() {
  startFromUi(sofortStartenTask(), sp_.sofortStarten());
}

void KlimaStarten::konfigurieren() {
  startFromUi(konfigurierenTask(), sp_.konfigurieren());
}

// The request is set before the first wait. The cycle run here may overlap a minute pass of the
// same car: both work on the same profile, interleaved only at their waits.
QCoro::Task<> KlimaStarten::sofortStartenTask() {
  auto shown = globals().anzeigeAutoProfile;
  if (!shown) co_return;
  shown->ladeKlimaKonfig.klimaSofortStarten = true;
  shown->logging.insertElement("Klima sofort Start Button gedrückt");
  // The first redraw shows the recorded request. The one after the cycle shows whatever the cycle
  // changed.
  refresh();
  Core& core = shell_.core();
  co_await saveForUser(core.repository(), shown);
  // Runs after the save finishes, so the cycle starts from the stored request.
  co_await core.sequenzManager().loadClientAutoProfileAuswertungAusfuehrung(shown);
  refresh();
  showAlertDialog(u"Befehl"_s, u"Klima Starten wurde gesendet"_s);
}

QCoro::Task<> KlimaStarten::konfigurierenTask() {
  const QVariant saved = co_await shell_.openRoute(u"/FormKlimaanlage"_s);
  // The form's result is read as a boolean, so a missing or non-boolean result skips the redraw.
  if (saved.toBool()) refresh();
}

}  // namespace voltaro
