#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QString>

#include "app/cards/card_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"
#include "core/support/datetime.h"

namespace voltaro {

// Charging time still needed until the battery of `shown` holds `target` percent, as
// "hours:minutes" ("3:20"), from the car's own estimate of the minutes until full.
QString intToTimeLeft(const AutoProfile& shown, int target);

// The clock time ("HH:mm") at which the battery of `shown` reaches `target` percent when
// charging from `now` (local time), or, under the program "end at", the time at which charging
// must begin to reach it by the program's end time.
QString ladeendeUhrzeit(const AutoProfile& shown, int target, DateTime now);

// The battery card's title: the plain heading, or a note that the level is an estimate after the
// faulty 100 % reading, with whether a climate start was made.
QString akkuAnzeige(const AutoProfile& shown, const AppLocalizations& sp);

// The battery card: level bar, time to full and to the charge limit, range and mileage of the
// shown car. Rows (name: texts):
//   "vollIn":         label, hours to full, clock time when full
//   "bis":            limit label, hours to the limit, clock time at the limit
//   "ladenBeginntUm": label, clock time at which charging begins (only under "end at")
//   "reichweite":     label, range
//   "kilometerstand": label, mileage
class CardAkkuanzeige : public voltaro::CardPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardAkkuanzeigePresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY changed)
  Q_PROPERTY(QString levelText READ levelText NOTIFY changed)

 public:
  explicit CardAkkuanzeige(const AppLocalizations& sp, QObject* parent = nullptr);

  int batteryLevel() const { return batteryLevel_; }  // 0-100, for the bar
  const QString& levelText() const { return levelText_; }

 private:
  void clear() override;
  // The times are counted from the current time of the clock.
  void show(const AutoProfile& shown) override;

  const AppLocalizations& sp_;
  int batteryLevel_ = 0;
  QString levelText_;
};

}  // namespace voltaro
