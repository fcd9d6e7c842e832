#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QString>

#include "app/cards/card_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

class AppShell;

// The climate program's time "dd.MM.yyyy HH:mm"; empty without a program.
QString klimaZeit(const LadeKlimaKonfig& lk);
// Whether the climate program repeats: `ja` or `nein`.
QString klimaWiederholungText(const LadeKlimaKonfig& lk, const AppLocalizations& sp);
// The climate's state: on as the car reports it, else a start asked for and not yet sent, a
// start sent (with its attempt number), or off.
QString klimaTest(const AutoProfile& shown, const AppLocalizations& sp);

// The home screen's climate card: the climate program and state of the shown car, the button
// that starts the climate at once (running the car's cycle from here), and the way to the
// climate form. Rows (name: texts):
//   "klimaProgramm": the program's time, label "Wiederholung:", whether it repeats
//   "klimaanlageHeizung": label, the climate's state
class KlimaStarten : public voltaro::CardPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(KlimaStartenPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QString sofortStartenText READ sofortStartenText CONSTANT)
  Q_PROPERTY(QString konfigurierenText READ konfigurierenText CONSTANT)

 public:
  explicit KlimaStarten(AppShell& shell, QObject* parent = nullptr);

  QString sofortStartenText() const { return sp_.sofortStarten(); }
  QString konfigurierenText() const { return sp_.konfigurieren(); }

  // "Sofort Starten": asks for a climate start, saves, runs the car's cycle at once and shows
  // its dialog only after it.
  Q_INVOKABLE void sofortStarten();
  // "Konfigurieren": opens the climate form; the card redraws when the form saved.
  Q_INVOKABLE void konfigurieren();

  QCoro::Task<> sofortStartenTask();

 private:
  void show(const AutoProfile& shown) override;
  QCoro::Task<> konfigurierenTask();

  AppShell& shell_;
  const AppLocalizations& sp_;
};

}  // namespace voltaro
