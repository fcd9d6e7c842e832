#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QString>

#include "app/cards/card_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The statistics card: what the shown car has driven and used since its last charge. Rows (name:
// texts):
//   "gefahreneKm":           label, km driven since the last charge
//   "verbrauch":             label, kWh used since the last charge
//   "verbrauch100km":        label, kWh per 100 km of the current charge
//   "kmStandLetzteLadung":   label, mileage at the last charge
//   "akkustandLetzteLadung": label, battery level after the last charge
class CardStatistik : public voltaro::CardPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardStatistikPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

 public:
  explicit CardStatistik(const AppLocalizations& sp, QObject* parent = nullptr);

  const QString& subtitle() const { return subtitle_; }

 private:
  void clear() override;
  void show(const AutoProfile& shown) override;

  const AppLocalizations& sp_;
  QString subtitle_;
};

}  // namespace voltaro
