#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QColor>
#include <QString>

#include "app/cards/card_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The plug state for the car's plug code: 0 unplugged, 1 or more plugged, -1 error. Code 3 means
// the car cannot tell; it counts as plugged while the car charges and as unplugged once a charge
// start went unanswered on it.
QString pluginText(const AutoProfile& shown, int plugStatus, const AppLocalizations& sp);

// Charging or not, or the attempt number of a charge stop or start command still awaiting the
// car's change.
QString chargeText(const AutoProfile& shown, const AppLocalizations& sp);

// Red when the last battery read failed, so the last contact time stands out as stale; else
// `normalText`.
QColor letzterKontaktColor(const AutoProfile& shown, const QColor& normalText);

// The data card: query and contact times, plug and charging state of the shown car. Rows (name:
// texts):
//   "letzteAbfrageProxy": label, last fetch from the proxy server (only with the proxy in use)
//   "naechsteAbfrageDS":  label, next expected query of the car's cloud (only with the proxy)
//   "letzteAbfrageDS":    label, last query of the car's cloud
//   "letzterKontaktDS":   label, last successful battery read; its color red after a failed read
//   "letzteAenderung":    label, the car's own time of its battery report
//   "stecker":            label, plug state, raw plug code
//   "ladestatus":         label, charging state
class CardDatenanzeige : public voltaro::CardPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardDatenanzeigePresenter)
  QML_UNCREATABLE("Made by the home screen.")

 public:
  explicit CardDatenanzeige(const AppLocalizations& sp, QObject* parent = nullptr);

 private:
  void show(const AutoProfile& shown) override;
  void showProxyRows(const AutoProfile& shown);

  const AppLocalizations& sp_;
};

}  // namespace voltaro
