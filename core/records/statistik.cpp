#include "core/records/statistik.h"

#include "core/records/autoprofile.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {
double energyKwh(int percentPoints) {
  return percentPoints / 100.0 * kAkkuKapazitaetKwh;
}
}  // namespace

Fahrt Fahrt::create() {
  Fahrt r;
  r.datum = clock::now();
  return r;
}

Statistik Statistik::create() {
  Statistik r;
  r.fahrtListe.push_back(Fahrt::create());
  return r;
}

void Statistik::statistikSetzen(const AutoProfile& profile) {
  const int km = profile.autoInfos.cockpit.totalMileage;
  const int level = profile.autoInfos.batteryStatus.batteryLevel;
  const int prev = profile.ladeKlimaKonfig.letzterBatteriewert;
  const int limit = profile.config.statistikEintraege;

  if (letzterkmStand < km) {
    // Driven: any charge is over; the drive fills the running figures of the next row.
    isLoading = false;
    letzterkmStand = km;
    gefahreneKmSeitLetzterLadung = km - kmStandLetzteLadung;
    verbrauchSeitLetzterLadung = energyKwh(akkustandNachLadenBendet - level);
    // A stored mileage behind the charge's start would divide by zero or less; a NaN or an
    // infinity would be written as null and make the whole profile unreadable.
    durchschnittsVerbrauchAktuelleLadung100km =
        gefahreneKmSeitLetzterLadung > 0
            ? verbrauchSeitLetzterLadung / gefahreneKmSeitLetzterLadung * 100
            : 0.0;
  } else if (prev < level) {
    if (isLoading) {
      akkustandNachLadenBendet = level;
      updateNewestRow(level);
    } else {
      // A new charge begins: one new row at the front.
      akkustandVorLadung = prev;
      Fahrt row;
      row.datum = clock::now();
      row.kmStandBeiLadung = km;
      row.gefahreneKmSeitLadung = gefahreneKmSeitLetzterLadung;
      row.geladen = energyKwh(level - prev);
      row.durchschnittsverbrauch = durchschnittsVerbrauchAktuelleLadung100km;
      fahrtListe.insert(fahrtListe.begin(), row);
      deleteLastelement(limit);
      verbrauchSeitLetzterLadung = 0;
      gefahreneKmSeitLetzterLadung = 0;
      kmStandLetzteLadung = km;
      isLoading = true;
    }
  } else if (isLoading && akkustandNachLadenBendet < level) {
    akkustandNachLadenBendet = level;
    updateNewestRow(level);
  }
}

void Statistik::updateNewestRow(int level) {
  if (fahrtListe.empty()) return;
  fahrtListe.front().geladen = energyKwh(level - akkustandVorLadung);
  fahrtListe.front().datum = clock::now();
}

void Statistik::deleteLastelement(int statistikEintraege) {
  const size_t keep = statistikEintraege > 0 ? static_cast<size_t>(statistikEintraege) : 0;
  if (fahrtListe.size() > keep) fahrtListe.resize(keep);
}

}  // namespace voltaro
