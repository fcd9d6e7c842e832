#include "core/records/ladeklimakonfig.h"

#include "core/records/autoprofile.h"
#include "core/support/clock.h"

namespace voltaro {

LadeKlimaKonfig LadeKlimaKonfig::create() {
  LadeKlimaKonfig r;
  const DateTime now = clock::now();
  r.letzteAbfrage = r.letzterKontakt = r.ladenDatumZeit = r.klimaDatumZeit = r.letzteZeit = now;
  return r;
}

LadeKlimaKonfig LadeKlimaKonfig::copyWith(bool befehlGesendetNeu) const {
  LadeKlimaKonfig r = *this;
  r.befehlGesendet = befehlGesendetNeu;
  return r;
}

int LadeKlimaKonfig::ladeDauer(const AutoProfile& shown) {
  const int level = shown.autoInfos.batteryStatus.batteryLevel;
  const int limit = shown.config.ladebegrenzung;
  const int rest = shown.autoInfos.batteryStatus.chargingRemainingTime;
  // A full battery has nothing left to charge, also under a preset above 100 (which would
  // otherwise divide by zero). A remaining time below zero is no estimate at all.
  if (level >= limit || level >= 100 || rest <= 0) return 0;
  return static_cast<int>(static_cast<long long>(rest) * (limit - level) / (100 - level));
}

DateTime LadeKlimaKonfig::NaechsteDaciaAbfrage(const AutoProfile& shown) {
  const auto& lk = shown.ladeKlimaKonfig;
  const int dauer = ladeDauer(shown);
  const DateTime a = lk.letzteAbfrage.addMinutes(dauer);
  const DateTime b = lk.letzteAbfrage.addMinutes(shown.config.zyklus);
  return (a.isBefore(b) && dauer > 0 && lk.charging) ? a : b;
}

}  // namespace voltaro
