#include "app/cards/card_statistik.h"

#include <QStringList>

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

QString twoDecimals(double value) {
  return QString::number(value, 'f', 2);
}

// Since the newest entry, which is written when a charge begins. The list is empty only when the
// car keeps no entries at all; then there is no date to name and the subtitle stays blank.
QString sinceLastCharge(const Statistik& statistik) {
  if (statistik.fahrtListe.empty()) return {};
  return u"Seit letzter Ladung vom "_s +
         QString::fromStdString(statistik.fahrtListe.front().datum.toLocal().ddMMyyyyHHmm());
}

}  // namespace

CardStatistik::CardStatistik(const AppLocalizations&, QObject* parent) : CardPresenter(parent) {
  refresh();
}

void CardStatistik::clear() {
  CardPresenter::clear();
  subtitle_.clear();
}

void CardStatistik::show(const AutoProfile& shown) {
  const Statistik& statistik = shown.statistik;
  title_ = u"Statistik"_s;
  subtitle_ = sinceLastCharge(statistik);
  rows_ = {
      {u"gefahreneKm"_s,
       {u"Gefahrene km"_s, QString::number(statistik.gefahreneKmSeitLetzterLadung)}},
      {u"verbrauch"_s, {u"Verbrauch in KW:"_s, twoDecimals(statistik.verbrauchSeitLetzterLadung)}},
      {u"verbrauch100km"_s,
       {u"kwh/100km"_s, twoDecimals(statistik.durchschnittsVerbrauchAktuelleLadung100km)}},
      {u"kmStandLetzteLadung"_s,
       {u"KmStand letzte Ladung"_s, QString::number(statistik.kmStandLetzteLadung)}},
      {u"akkustandLetzteLadung"_s,
       {u"Akkustand letzte Ladung"_s, QString::number(statistik.akkustandNachLadenBendet)}},
  };
}

}  // namespace voltaro
