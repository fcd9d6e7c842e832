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
QString sinceLastCharge(const Statistik& statistik, const AppLocalizations& sp) {
  if (statistik.fahrtListe.empty()) return {};
  return sp.seitLetzterLadungVom() + u' ' +
         QString::fromStdString(statistik.fahrtListe.front().datum.toLocal().ddMMyyyyHHmm());
}

}  // namespace

CardStatistik::CardStatistik(const AppLocalizations& sp, QObject* parent)
    : CardPresenter(parent), sp_(sp) {
  refresh();
}

void CardStatistik::clear() {
  CardPresenter::clear();
  subtitle_.clear();
}

void CardStatistik::show(const AutoProfile& shown) {
  const Statistik& statistik = shown.statistik;
  title_ = sp_.statistik();
  subtitle_ = sinceLastCharge(statistik, sp_);
  rows_ = {
      {u"gefahreneKm"_s,
       {sp_.gefahreneKm(), QString::number(statistik.gefahreneKmSeitLetzterLadung)}},
      {u"verbrauch"_s, {sp_.verbrauchInKw(), twoDecimals(statistik.verbrauchSeitLetzterLadung)}},
      {u"verbrauch100km"_s,
       {sp_.kwhPro100km(), twoDecimals(statistik.durchschnittsVerbrauchAktuelleLadung100km)}},
      {u"kmStandLetzteLadung"_s,
       {sp_.kmStandLetzteLadung(), QString::number(statistik.kmStandLetzteLadung)}},
      {u"akkustandLetzteLadung"_s,
       {sp_.akkustandLetzteLadung(), QString::number(statistik.akkustandNachLadenBendet)}},
  };
}

}  // namespace voltaro
