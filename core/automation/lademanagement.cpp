#include "core/automation/lademanagement.h"

#include "core/cloud/dacia_anmeldung.h"
#include "core/support/clock.h"

namespace voltaro {

DateTime naechsterTaeglicherLauf(DateTime zeit, DateTime now) {
  DateTime next = zeit.addHours(24);
  while (!next.isAfter(now)) next = next.addHours(24);
  return next;
}

Lademanagement::Lademanagement(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver)
    : profile_(profile), saver_(saver), befehle_(std::move(profile), saver) {}

QCoro::Task<Lademanagement> Lademanagement::create(std::shared_ptr<AutoProfile> profile,
                                                   AutoProfileSaver& saver,
                                                   LokaleProfileDatenStore& throttle) {
  DaciaAnmeldung anmeldung(profile, throttle);
  co_await anmeldung.tokenalterTest(false);
  co_return Lademanagement(std::move(profile), saver);
}

ChargeRow Lademanagement::regel(const AutoProfile& profile, Lage lage) {
  const Config& c = profile.config;
  const LadeKlimaKonfig& lk = profile.ladeKlimaKonfig;
  if (!lage.plugged) return ChargeRow::NotPlugged;
  if (profile.autoInfos.batteryStatus.batteryLevel < c.ladebegrenzung) {
    if (!lage.charging) {
      if (lk.stop) {
        return c.ladestartImmerAktiv ? ChargeRow::BelowLimitIdleStopHeld
                                     : ChargeRow::BelowLimitIdleStopDone;
      }
      if (lk.sofortLaden) return ChargeRow::BelowLimitIdleChargeNow;
      switch (lk.ladeProgrammArt) {
        case LadeProgrammArt::Beginnen_am:
          return ChargeRow::BelowLimitIdleStartAt;
        case LadeProgrammArt::Beenden_am:
          return ChargeRow::BelowLimitIdleFinishBy;
        case LadeProgrammArt::Beenden80_am:
          return ChargeRow::BelowLimitIdleFinishBy80;
        default:
          return c.ladestartImmerAktiv ? ChargeRow::BelowLimitIdleStartAlways
                                       : ChargeRow::BelowLimitIdleNoProgram;
      }
    }
    if (lk.stop) return ChargeRow::BelowLimitStopRequested;
    // A charge asked for now runs to the limit, whatever time a program names.
    if (lk.sofortLaden) return ChargeRow::BelowLimitChargingNoProgram;
    switch (lk.ladeProgrammArt) {
      case LadeProgrammArt::Beginnen_am:
        return ChargeRow::BelowLimitChargingStartAt;
      case LadeProgrammArt::Beenden_am:
        return ChargeRow::BelowLimitChargingFinishBy;
      case LadeProgrammArt::Beenden80_am:
        return ChargeRow::BelowLimitChargingFinishBy80;
      default:
        return ChargeRow::BelowLimitChargingNoProgram;
    }
  }
  if (!lage.charging) return ChargeRow::LimitReachedIdle;
  if (lk.stop) return ChargeRow::LimitReachedStop;
  // At 100 % the car ends the charge itself unless the owner wants us to.
  if (c.ladebegrenzung == 100 && !c.app100PAbschaltung) return ChargeRow::FullCarStopsItself;
  // Without a program (or a charge asked for now) the limit applies only when the owner says so.
  if (!c.ladegrenzeImmerAktiv && lk.ladeProgrammArt == LadeProgrammArt::Kein_Programm &&
      !lk.sofortLaden) {
    return ChargeRow::LimitOnlyWithProgram;
  }
  return ChargeRow::LimitReachedStop;
}

QCoro::Task<bool> Lademanagement::entscheiden(Lage lage, bool execute) {
  bool due = false;
  switch (regel(*profile_, lage)) {
    case ChargeRow::NotPlugged:
      co_await keinPlugin(execute);
      break;
    case ChargeRow::BelowLimitIdleStopDone:
      co_await unterschwellwertKeinLadenStop();
      break;
    case ChargeRow::LimitReachedIdle:
      co_await ladungBeendet(execute);
      break;
    case ChargeRow::BelowLimitIdleStopHeld:
    case ChargeRow::BelowLimitIdleNoProgram:
    case ChargeRow::BelowLimitChargingNoProgram:
    case ChargeRow::FullCarStopsItself:
    case ChargeRow::LimitOnlyWithProgram:
      break;
    case ChargeRow::BelowLimitIdleChargeNow:
    case ChargeRow::BelowLimitIdleStartAlways:
      if (execute) co_await unterSchwellwertKeinProgrammNichtLaden();
      due = true;
      break;
    case ChargeRow::BelowLimitIdleStartAt:
      due = co_await unterSchwellwertProgrammAbNichtLaden(execute);
      break;
    case ChargeRow::BelowLimitIdleFinishBy:
      due = co_await unterSchwellwertProgrammBisNichtLaden(execute, false);
      break;
    case ChargeRow::BelowLimitIdleFinishBy80:
      due = co_await unterSchwellwertProgrammBisNichtLaden(execute, true);
      break;
    case ChargeRow::BelowLimitChargingStartAt:
      due = co_await unterSchwellwertProgrammAbLaden(execute);
      break;
    case ChargeRow::BelowLimitChargingFinishBy:
      due = co_await unterSchwellwertProgrammBisLaden(execute, false);
      break;
    case ChargeRow::BelowLimitChargingFinishBy80:
      due = co_await unterSchwellwertProgrammBisLaden(execute, true);
      break;
    case ChargeRow::BelowLimitStopRequested:
    case ChargeRow::LimitReachedStop:
      due = co_await stoppen(execute);
      break;
  }
  co_return due;
}

QCoro::Task<bool> Lademanagement::stoppen(bool execute) {
  if (execute) co_await ueberSchwellwertLadenOderSofortStopp();
  // Under a faulty 100 % reading no stop is sent, so none is due either; otherwise the
  // minute cycle would read the car at every pass while it charges on.
  co_return !fehlerhafte100Prozent();
}

int Lademanagement::ladeDauer() const {
  return LadeKlimaKonfig::ladeDauer(*profile_);
}

int Lademanagement::benoetigt() const {
  return ladeDauer() + profile_->config.deltaLadeMinuten;
}

bool Lademanagement::fehlerhafte100Prozent() const {
  const AutoProfile& p = *profile_;
  return p.autoInfos.batteryStatus.batteryLevel == 100 && p.config.ladebegrenzung < 100 &&
         p.config.prozent100FehlerWeiterladen && !p.ladeKlimaKonfig.stop;
}

QCoro::Task<> Lademanagement::save() {
  co_await saver_.saveAutoProfile(profile_);
}

QCoro::Task<> Lademanagement::ladenStarten() {
  co_await befehle_.ladenStart("start");
}

QCoro::Task<> Lademanagement::ladenStoppen() {
  co_await befehle_.ladenStart("stop");
}

bool Lademanagement::abgelaufenesProgrammWeiterschalten(bool einmalige) {
  LadeKlimaKonfig& lk = profile_->ladeKlimaKonfig;
  const DateTime now = clock::now();
  const DateTime expiry = lk.ladenDatumZeit.addMinutes(profile_->config.deltaLadeMinuten);
  if (lk.ladeProgrammArt == LadeProgrammArt::Kein_Programm || !now.isAfter(expiry)) return false;
  if (lk.wiederholungLadeprogramm) {
    lk.ladenDatumZeit = naechsterTaeglicherLauf(lk.ladenDatumZeit, now);
    return true;
  }
  if (!einmalige) return false;
  lk.ladeProgrammArt = LadeProgrammArt::Kein_Programm;
  return true;
}

// Requests are judged on fresh readings only: stored ones may be older than the request (a car
// plugged in since it was last read).
QCoro::Task<> Lademanagement::ladungVorbei(bool execute, bool stopHaelt) {
  LadeKlimaKonfig& lk = profile_->ladeKlimaKonfig;
  bool changed = false;
  if (execute) {
    changed = lk.sofortLaden || (lk.stop && !stopHaelt);
    lk.sofortLaden = false;
    if (!stopHaelt) lk.stop = false;
  }
  // A program whose time passed while the car could not charge is over for this time.
  changed = abgelaufenesProgrammWeiterschalten(true) || changed;
  if (changed) co_await save();
}

QCoro::Task<> Lademanagement::keinPlugin(bool execute) {
  // Unplugging ends what was asked for this charge, a held stop too.
  co_await ladungVorbei(execute, false);
}

QCoro::Task<> Lademanagement::ladungBeendet(bool execute) {
  co_await ladungVorbei(execute, profile_->config.ladestartImmerAktiv);
}

QCoro::Task<> Lademanagement::unterschwellwertKeinLadenStop() {
  // The requested stop has taken effect.
  profile_->ladeKlimaKonfig.stop = false;
  co_await save();
  log("unter schwellert kein Laden stop");
}

QCoro::Task<> Lademanagement::unterSchwellwertKeinProgrammNichtLaden() {
  log("unterSchwellwertKeinProgrammNichtLaden:start " +
      std::to_string(profile_->arbeitsdaten.befehlLadenSart));
  co_await save();
  co_await ladenStarten();
  profile_->ladeKlimaKonfig.ladeprozessGestartet = true;
  co_await save();
}

QCoro::Task<bool> Lademanagement::unterSchwellwertProgrammAbNichtLaden(bool execute) {
  LadeKlimaKonfig& lk = profile_->ladeKlimaKonfig;
  if (!lk.ladenDatumZeit.isBefore(clock::now())) co_return false;
  if (execute) {
    log("unterSchwellwertProgrammAbNichtLaden:start " +
        std::to_string(profile_->arbeitsdaten.befehlLadenSart));
    co_await ladenStarten();
    lk.ladeprozessGestartet = true;
    co_await save();
  }
  co_return true;
}

QCoro::Task<bool> Lademanagement::unterSchwellwertProgrammAbLaden(bool execute) {
  // Charging before the start time: hold the charge until the program's time.
  if (!profile_->ladeKlimaKonfig.ladenDatumZeit.isAfter(clock::now())) co_return false;
  if (execute) {
    log("unterSchwellwertProgrammAbLaden:stop " +
        std::to_string(profile_->arbeitsdaten.befehlLadenStopp));
    co_await ladenStoppen();
  }
  co_return true;
}

QCoro::Task<bool> Lademanagement::unterSchwellwertProgrammBisNichtLaden(bool execute,
                                                                        bool variante80) {
  AutoProfile& p = *profile_;
  LadeKlimaKonfig& lk = p.ladeKlimaKonfig;
  // A daily program whose finish time passed waits for its next night.
  if (abgelaufenesProgrammWeiterschalten(false)) co_await save();
  const std::string name = variante80 ? "unterSchwellwertProgrammBis80NichtLaden"
                                      : "unterSchwellwertProgrammBisNichtLaden";
  const std::string zaehler = std::to_string(p.arbeitsdaten.befehlLadenSart);
  if (variante80 && p.autoInfos.batteryStatus.batteryLevel < p.config.beendenXAm) {
    // Up to the second limit the car charges at once.
    if (!execute) co_return true;
    log(name + " " + zaehler);
  } else {
    const DateTime finish = clock::now().addMinutes(benoetigt());
    if (!finish.isAfter(lk.ladenDatumZeit)) {
      lk.ladeprozessGestartet = false;
      // Without the car's estimate there is no way to time the start: charge now, so that an
      // estimate becomes available.
      if (p.autoInfos.batteryStatus.chargingRemainingTime > 0) co_return false;
    }
    if (!execute) co_return true;
    log(name + ":start " + zaehler);
  }
  co_await ladenStarten();
  lk.ladeprozessGestartet = true;
  co_await save();
  co_return true;
}

QCoro::Task<bool> Lademanagement::unterSchwellwertProgrammBisLaden(bool execute, bool variante80) {
  AutoProfile& p = *profile_;
  LadeKlimaKonfig& lk = p.ladeKlimaKonfig;
  const std::string name =
      variante80 ? "unterSchwellwertProgrammBis80Laden" : "unterSchwellwertProgrammBisLaden";
  if (!lk.ladeprozessGestartet) {
    // The first evaluation of this charge.
    lk.ladeprozessGestartet = true;
    co_await save();
    log(name);
  }
  if (variante80 && p.autoInfos.batteryStatus.batteryLevel <= p.config.beendenXAm) {
    co_return false;
  }
  // The charge would end too early: pause it until the timed start. Without the car's estimate
  // it cannot be timed, so it runs on (as a start without one does).
  const int needed = benoetigt();
  const bool geschaetzt = p.autoInfos.batteryStatus.chargingRemainingTime > 0;
  const bool zuFrueh =
      geschaetzt && needed >= 1 && clock::now().addMinutes(needed).isBefore(lk.ladenDatumZeit);
  if (!zuFrueh) co_return false;
  if (execute) {
    log(name + ":stop " + std::to_string(p.arbeitsdaten.befehlLadenStopp));
    co_await ladenStoppen();
  }
  co_return true;
}

QCoro::Task<> Lademanagement::ueberSchwellwertLadenOderSofortStopp() {
  if (fehlerhafte100Prozent()) {
    log("100Fehler weiterladen");
    co_return;
  }
  AutoProfile& p = *profile_;
  LadeKlimaKonfig& lk = p.ladeKlimaKonfig;
  log("ueberSchwellwertLadenOderSofortStopp:stop " +
      std::to_string(p.arbeitsdaten.befehlLadenStopp));
  co_await ladenStoppen();
  // The charge a program ran is done: a one-off program ends, a daily one moves on. A charge
  // asked for now leaves the program alone; it is used up.
  if (lk.sofortLaden) {
    lk.sofortLaden = false;
  } else if (!lk.wiederholungLadeprogramm) {
    lk.ladeProgrammArt = LadeProgrammArt::Kein_Programm;
  } else if (lk.ladeprozessGestartet) {
    lk.ladenDatumZeit = naechsterTaeglicherLauf(lk.ladenDatumZeit, clock::now());
  }
  // `stop` stays set until the car is seen no longer charging.
  lk.ladeprozessGestartet = false;
  co_await save();
}

}  // namespace voltaro
