/*
 * Presents the charge-program card and its three buttons. `stop` and `sofortLaden` share
 * `chargeRequest`, which marks a request on the shown profile, logs it, redraws, saves and then
 * confirms in a dialog. `einrichten` waits for the charge-program form to close and then redraws.
 * Every button runs its coroutine through `startFromUi` with the button's own label.
 */
#include "app/cards/card_laden_programmieren.h"

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/automation/charge_requests.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

QString ladeprogrammArtText(LadeProgrammArt art, const AppLocalizations& sp) {
  switch (art) {
    case LadeProgrammArt::Kein_Programm:
      return sp.keinProgramm();
    case LadeProgrammArt::Beginnen_am:
      return sp.beginnenAm();
    case LadeProgrammArt::Beenden_am:
      return sp.beendenAm();
    case LadeProgrammArt::Beenden80_am:
      return sp.beenden80Am();
  }
  // Reached only for a value outside the four enumerators, since every case returns.
  return sp.unbekannt();
}

QString ladeZeit(const LadeKlimaKonfig& lk) {
  if (lk.ladeProgrammArt == LadeProgrammArt::Kein_Programm) return {};
  return QString::fromStdString(lk.ladenDatumZeit.toLocal().ddMMyyyyHHmm());
}

QString ladenWiederholungText(const LadeKlimaKonfig& lk, const AppLocalizations& sp) {
  return lk.wiederholungLadeprogramm ? sp.ja() : sp.nein();
}

CardLadenProgrammieren::CardLadenProgrammieren(AppShell& shell, QObject* parent)
    : CardPresenter(parent), shell_(shell), sp_(shell.texts()) {
  refresh();
}

void CardLadenProgrammieren::show(const AutoProfile& shown) {
  const LadeKlimaKonfig& lk = shown.ladeKlimaKonfig;
  title_ = sp_.ladenProgrammieren();
  rows_ = {
      {u"ladeprogramm"_s, {ladeprogrammArtText(lk.ladeProgrammArt, sp_), ladeZeit(lk)}},
      {u"wiederholung"_s, {sp_.wiederholung(), ladenWiederholungText(lk, sp_)}},
  };
}

void CardLadenProgrammieren::stop() {
  startFromUi(stopTask(), sp_.stop());
}

void CardLadenProgrammieren::sofortLaden() {
  startFromUi(sofortLadenTask(), sp_.sofortLaden());
}

void CardLadenProgrammieren::einrichten() {
  startFromUi(einrichtenTask(), sp_.einrichten());
}

QCoro::Task<> CardLadenProgrammieren::stopTask() {
  return chargeRequest(&requestChargeStop, sp_.stopButtonGedrueckt(),
                       sp_.ladenStoppenWurdeGesendet());
}

QCoro::Task<> CardLadenProgrammieren::sofortLadenTask() {
  return chargeRequest(&requestChargeNow, sp_.sofortLadenButtonGedrueckt(),
                       sp_.ladenStartenWurdeGesendet());
}

// The request is set before the first wait, so a minute pass running during the save already
// acts on it. The dialog says the command was sent once the request is saved; the cycle sends
// it, and the data card shows whether the car obeyed.
QCoro::Task<> CardLadenProgrammieren::chargeRequest(void (*request)(LadeKlimaKonfig&),
                                                    QString logLine, QString sentMessage) {
  // The profile is held in a local, so the log, save and dialog after the wait all act on the car
  // that was shown when the button was pressed.
  auto shown = globals().anzeigeAutoProfile;
  if (!shown) co_return;
  request(shown->ladeKlimaKonfig);
  shown->logging.insertElement(logLine.toStdString());
  // Redraws before the save, so the card reflects the request without waiting on storage.
  refresh();
  co_await saveForUser(shell_.core().repository(), shown);
  showAlertDialog(sp_.befehl(), sentMessage);
}

QCoro::Task<> CardLadenProgrammieren::einrichtenTask() {
  co_await shell_.openRoute(u"/FormLadeprogramm"_s);
  // Redraws whatever the form returns, so the card also catches a form that saved nothing.
  refresh();
}

}  // namespace voltaro
