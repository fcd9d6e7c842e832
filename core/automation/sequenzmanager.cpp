#include "core/automation/sequenzmanager.h"

#include <algorithm>

#include "core/automation/auswertungen.h"
#include "core/automation/charge_requests.h"
#include "core/automation/takt.h"
#include "core/cloud/dacia_anmeldung.h"
#include "core/support/clock.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

void trace(const std::string& line) {
  qCDebug(lcCycle).noquote() << QString::fromStdString(line);
}

struct Counters {
  int laden, stopp, klima;
  bool operator==(const Counters&) const = default;
};

Counters counters(const Arbeitsdaten& a) {
  return {a.befehlLadenSart, a.befehlLadenStopp, a.befehlKlimaStart};
}

// An accepted command sets a countdown of two passes; the pass that finds it at one reads the
// car to see the command's effect.
bool commandCheckThisPass(const Arbeitsdaten& a) {
  return a.abfrageBefehlErfolgreich == 1;
}

// Counts the countdown to the check of an accepted command down by one pass; answers whether
// this pass is the one that checks.
bool countDownToCommandCheck(Arbeitsdaten& a) {
  if (commandCheckThisPass(a)) {
    a.abfrageBefehlErfolgreich = 0;
    return true;
  }
  if (a.abfrageBefehlErfolgreich > 1) a.abfrageBefehlErfolgreich -= 1;
  return false;
}

}  // namespace

PassTriggers fetchTimeTriggers(const AutoProfile& profile, DateTime now) {
  const LadeKlimaKonfig& lk = profile.ladeKlimaKonfig;
  const int dauer = SequenzManager::ladeDauer(profile);
  PassTriggers t;
  t.fetchDue = faelligImTakt(lk.letzteAbfrage.addMinutes(profile.config.zyklus), now);
  // At 7.4 kW a minute late is half a percent of charge over the limit.
  t.chargeEndDue =
      faelligImTakt(lk.letzteAbfrage.addMinutes(dauer), now) && dauer > 0 && lk.charging;
  return t;
}

PassTriggers passTriggers(PassTriggers fetchTime, const AutoProfile& profile,
                          const LokaleProfileDaten& beforePass, bool commandDue, DateTime now) {
  const Arbeitsdaten& a = profile.arbeitsdaten;
  PassTriggers t = fetchTime;
  t.commandDue = commandDue;
  t.climateNow = profile.ladeKlimaKonfig.klimaSofortStarten;
  t.commandCheck = beforePass.befehlGegeben || commandCheckThisPass(a);
  t.climateCheck =
      profile.autoInfos.hvacStatus.hvacStatus == "on" && faelligImTakt(a.klimaDatumZeitStart2, now);
  return t;
}

std::vector<DateTime> abfragenImFenster(const Arbeitsdaten& a, DateTime now) {
  const auto counts = [now](DateTime read) {
    return read.addSeconds(SequenzManager::kFensterSekunden).isAfter(now);
  };
  std::vector<DateTime> reads;
  if (a.abfrageZeiten.empty() && a.anzahlAbfragen > 0 && counts(a.abfrageSequenzStart)) {
    // A record from before the read times were kept: its reads count from the window's start
    // (no more than the budget holds, whatever a hand-edited file says).
    const int counted = std::min(a.anzahlAbfragen, SequenzManager::kMaxAbfragenProFenster);
    reads.assign(static_cast<size_t>(counted), a.abfrageSequenzStart);
  }
  for (const DateTime read : a.abfrageZeiten) {
    if (counts(read)) reads.push_back(read);
  }
  return reads;
}

int SequenzManager::ladeDauer(const AutoProfile& profile) {
  return LadeKlimaKonfig::ladeDauer(profile);
}

QCoro::Task<LokaleProfileDaten> SequenzManager::lokaleProfileDaten(
    std::shared_ptr<AutoProfile> profile) {
  auto stored = co_await repository_.loadLokaleProfileDaten(profile);
  if (stored) co_return *stored;
  const LokaleProfileDaten created = LokaleProfileDaten::create();
  co_await repository_.saveLokaleProfileDaten(profile, created);
  co_return created;
}

QCoro::Task<> SequenzManager::ablauf(std::shared_ptr<AutoProfile> profile) {
  const DateTime now = clock::now();
  auto& p = *profile;
  Auswertungen auswertungen(profile, repository_, throttle_, role_);
  // The note whether the previous pass gave a command. Only the end of a pass writes it and
  // passes never overlap, so this copy holds for the whole pass; the sign-in throttle beside
  // it does change during a pass and is read again at the end.
  const LokaleProfileDaten beforePass = co_await lokaleProfileDaten(profile);

  bool changed = false;
  auto& lk = p.ladeKlimaKonfig;
  // A start or stop asked for from outside works like the owner's buttons.
  if (lk.externErlaubt) {
    if (p.extern_.ladenStart) {
      requestChargeNow(lk);
      p.extern_.ladenStart = false;
      changed = true;
    } else if (p.extern_.ladenStop) {
      requestChargeStop(lk);
      p.extern_.ladenStop = false;
      changed = true;
    }
  }
  // After the program (or the computer) was off, the working state is stale.
  if (p.arbeitsdaten.letztesSpeichern.addMinutes(p.config.zyklus + kVeraltetNachZyklusPlusMinuten)
          .isBefore(now)) {
    p.arbeitsdaten = Arbeitsdaten::create();
    changed = true;
  }
  auto& a = p.arbeitsdaten;
  // The car's cloud is read at most five times in any 720 seconds: the reads of the last 720
  // seconds are kept, and a read is allowed while fewer than five of them remain.
  const std::vector<DateTime> reads = abfragenImFenster(a, now);
  if (reads != a.abfrageZeiten) {
    if (reads.empty() && a.anzahlAbfragen > 0) trace("Stetze AnzahlAbfrage auf 0");
    a.abfrageZeiten = reads;
    a.anzahlAbfragen = static_cast<int>(reads.size());
    a.abfrageSequenzStart = reads.empty() ? now : reads.front();
    changed = true;
  }
  const bool budgetOk = a.anzahlAbfragen < kMaxAbfragenProFenster;
  if (!budgetOk) trace("AnzahlAbfageOK = false");
  trace("AnzahlAbfragen " + std::to_string(a.anzahlAbfragen));
  if (changed) co_await repository_.saveAutoProfile(profile);

  // Judged before the trial evaluation, which decides anew whether the car charges.
  const PassTriggers fetchTime = fetchTimeTriggers(p, now);
  if (fetchTime.fetchDue) trace("Normaler durchlauf");
  if (fetchTime.chargeEndDue) trace("Laden beendet vor Abfrage");
  // A trial of the charge evaluation on the stored readings: would a start or stop be sent?
  const bool commandDue = co_await auswertungen.auswertungLademanagement(false);
  const PassTriggers triggers = passTriggers(fetchTime, p, beforePass, commandDue, now);
  if (triggers.commandDue) trace("Befehl muß ausgefügrt werden");
  if (lk.buttonHoleAutoDaten) trace("Hole Daten");
  if (triggers.climateNow) trace("Klima");
  // The refresh button has read the car already; its flag asks nothing of this pass.
  lk.buttonHoleAutoDaten = false;
  if (beforePass.befehlGegeben) trace("Befehl Fällig");
  if (countDownToCommandCheck(a)) trace("Abfrage ob der Befehl vor 2min erfolgreich war!");
  if (triggers.climateCheck) trace("Abfrage wegen Klimatest");

  // A command counted from here on makes the next pass read the car.
  const Counters remembered = counters(a);
  co_await auswertungen.auswertungKlimamanagement();

  const bool fetch = triggers.any() && budgetOk;
  trace(std::string("AnzahlAbfrageok: ") + (budgetOk ? "true" : "false"));
  trace(fetch ? " " + clock::now().toIso() + " Durchlauf Startet"
              : clock::now().toIso() + " kein Durchlauf");
  if (fetch) {
    // Read the car (after a new sign-in when one was asked for), then start or stop its charge
    // on the fresh readings and update the charge statistics.
    a.abfrageZeiten.push_back(now);
    a.anzahlAbfragen = static_cast<int>(a.abfrageZeiten.size());
    a.abfrageSequenzStart = a.abfrageZeiten.front();
    if (lk.changeToken) {
      DaciaAnmeldung anmeldung(profile, throttle_);
      co_await anmeldung.tokenalterTest(true);
      lk.changeToken = false;
    }
    co_await repository_.holeAutodatenSpeicherLokal(profile);
    co_await auswertungen.auswertungLademanagement(true);
    p.statistik.statistikSetzen(p);
  } else if (triggers.commandDue) {
    // The read budget is spent, but a due command (above all a charge stop) is not held
    // back: it goes out on the readings at hand, and a later pass reads its effect.
    trace("read budget spent: command sent on the readings at hand");
    co_await auswertungen.auswertungLademanagement(true);
  }

  LokaleProfileDaten afterPass = co_await lokaleProfileDaten(profile);
  const bool befehlGegeben = counters(p.arbeitsdaten) != remembered;
  // Written only when the note changes: the stored record already says the rest.
  if (afterPass.befehlGegeben != befehlGegeben) {
    afterPass.befehlGegeben = befehlGegeben;
    co_await repository_.saveLokaleProfileDaten(profile, afterPass);
  }
  trace("Counter Anleldung im Sequenzmanager e " + std::to_string(afterPass.counterAnmeldung));
  co_await repository_.saveAutoProfile(profile);
}

QCoro::Task<> SequenzManager::clientAuswertungAusfuehrung(std::shared_ptr<AutoProfile> profile) {
  if (profile->config.proxyBenutzen) co_return;
  Auswertungen auswertungen(profile, repository_, throttle_, role_);
  co_await auswertungen.auswertungLademanagement(true);
  co_await auswertungen.auswertungKlimamanagement();
  profile->statistik.statistikSetzen(*profile);
}

QCoro::Task<> SequenzManager::loadClientAutoProfileAuswertungAusfuehrung(
    std::shared_ptr<AutoProfile> profile) {
  if (profile->config.proxyBenutzen) co_return;
  co_await clientAuswertungAusfuehrung(profile);
  co_await repository_.saveAutoProfile(profile);
}

}  // namespace voltaro
