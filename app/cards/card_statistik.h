#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The statistics card: what the shown car has driven and used since its last charge. Its texts
// are German in every language. Rows (name: texts):
//   "gefahreneKm":           label, km driven since the last charge
//   "verbrauch":             label, kWh used since the last charge
//   "verbrauch100km":        label, kWh per 100 km of the current charge
//   "kmStandLetzteLadung":   label, mileage at the last charge
//   "akkustandLetzteLadung": label, battery level after the last charge
class CardStatistik : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  // Created like the other cards; its own texts are fixed German, so `sp` goes unused.
  explicit CardStatistik(const AppLocalizations& sp, QObject* parent = nullptr);

  const QString& title() const { return title_; }
  const QString& subtitle() const { return subtitle_; }
  const QVariantList& rows() const { return rows_; }

 public slots:
  // Recomputes everything from the shown car.
  void refresh();

 signals:
  void changed();

 private:
  void show(const Statistik& statistik);

  QString title_;
  QString subtitle_;
  QVariantList rows_;
};

}  // namespace voltaro
