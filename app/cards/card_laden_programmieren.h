#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QString>

#include "app/cards/card_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

class AppShell;

// The charge program's kind as the card names it.
QString ladeprogrammArtText(LadeProgrammArt art, const AppLocalizations& sp);
// The program's time "dd.MM.yyyy HH:mm"; empty without a program.
QString ladeZeit(const LadeKlimaKonfig& lk);
// Whether the charge program repeats: `ja` or `nein`.
QString ladenWiederholungText(const LadeKlimaKonfig& lk, const AppLocalizations& sp);

// The home screen's charge-program card: the program of the shown car, and the buttons that ask
// the minute cycle to stop charging or to charge now, and open the charge-program form. The
// buttons only set requests in the profile and save it; the cycle sends the commands. Rows (name:
// texts):
//   "ladeprogramm": the program's kind, its time
//   "wiederholung": label, whether it repeats
class CardLadenProgrammieren : public voltaro::CardPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardLadenProgrammierenPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QString stopText READ stopText CONSTANT)
  Q_PROPERTY(QString sofortLadenText READ sofortLadenText CONSTANT)
  Q_PROPERTY(QString einrichtenText READ einrichtenText CONSTANT)

 public:
  explicit CardLadenProgrammieren(AppShell& shell, QObject* parent = nullptr);

  QString stopText() const { return sp_.stop(); }
  QString sofortLadenText() const { return sp_.sofortLaden(); }
  QString einrichtenText() const { return sp_.einrichten(); }

  // "Stop": the charge is to stop; logged, saved, then confirmed in a dialog.
  Q_INVOKABLE void stop();
  // "Sofort Laden": one charge up to the limit, now; logged, saved, then confirmed.
  Q_INVOKABLE void sofortLaden();
  // "Einrichten": opens the charge-program form; the card shows its changes when it closes.
  Q_INVOKABLE void einrichten();

  QCoro::Task<> stopTask();
  QCoro::Task<> sofortLadenTask();

 private:
  void show(const AutoProfile& shown) override;
  QCoro::Task<> einrichtenTask();
  // Sets a charge request on the shown car, logs `logLine`, saves, then shows `sentMessage`.
  QCoro::Task<> chargeRequest(void (*request)(LadeKlimaKonfig&), QString logLine,
                              QString sentMessage);

  AppShell& shell_;
  const AppLocalizations& sp_;
};

}  // namespace voltaro
