#include "core/automation/sequenzmanager.h"

#include "core/automation/auswertungen.h"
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

}  // namespace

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
  co_await lokaleProfileDaten(profile);

  bool changed = false;
  auto& lk = p.ladeKlimaKonfig;
  if (lk.externErlaubt) {
    if (p.extern_.ladenStart) {
      lk.ladeProgrammArt = LadeProgrammArt::Beginnen_am;
      lk.ladenDatumZeit = now;
      p.extern_.ladenStart = false;
      changed = true;
    } else if (p.extern_.ladenStop) {
      lk.stop = true;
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
  if (a.abfrageSequenzStart.addSeconds(kFensterSekunden).isBefore(clock::now())) {
    trace("Stetze AnzahlAbfrage auf 0");
    a.anzahlAbfragen = 0;
    a.abfrageSequenzStart = now;
    changed = true;
  }
  const bool budgetOk = a.anzahlAbfragen < kMaxAbfragenProFenster;
  if (!budgetOk) trace("AnzahlAbfageOK = false");
  trace("AnzahlAbfragen " + std::to_string(a.anzahlAbfragen));
  if (changed) co_await repository_.saveAutoProfile(profile);

  const LokaleProfileDaten beforePass = co_await lokaleProfileDaten(profile);

  const bool fetchDue = faelligImTakt(lk.letzteAbfrage.addMinutes(p.config.zyklus), now);
  if (fetchDue) trace("Normaler durchlauf");
  const int dauer = ladeDauer(p);
  // At 7.4 kW a minute late is half a percent of charge over the limit.
  const bool chargeEndDue =
      faelligImTakt(lk.letzteAbfrage.addMinutes(dauer), now) && dauer > 0 && lk.charging;
  if (chargeEndDue) trace("Laden beendet vor Abfrage");
  const bool commandDue = co_await auswertungen.auswertungLademanagement(false);
  if (commandDue) trace("Befehl muß ausgefügrt werden");
  if (lk.buttonHoleAutoDaten) trace("Hole Daten");
  const bool climateNow = lk.klimaSofortStarten;
  if (climateNow) trace("Klima");
  lk.buttonHoleAutoDaten = false;

  bool commandCheck = beforePass.befehlGegeben;
  if (commandCheck) trace("Befehl Fällig");
  if (a.abfrageBefehlErfolgreich > 1) {
    a.abfrageBefehlErfolgreich -= 1;
  } else if (a.abfrageBefehlErfolgreich == 1) {
    a.abfrageBefehlErfolgreich = 0;
    commandCheck = true;
    trace("Abfrage ob der Befehl vor 2min erfolgreich war!");
  }
  const bool climateCheck =
      p.autoInfos.hvacStatus.hvacStatus == "on" && faelligImTakt(a.klimaDatumZeitStart2, now);
  if (climateCheck) trace("Abfrage wegen Klimatest");

  const Counters remembered = counters(a);
  co_await auswertungen.auswertungKlimamanagement();

  const bool triggered =
      fetchDue || chargeEndDue || commandDue || climateNow || commandCheck || climateCheck;
  const bool fetch = triggered && budgetOk;
  trace(std::string("AnzahlAbfrageok: ") + (budgetOk ? "true" : "false"));
  trace(fetch ? " " + clock::now().toIso() + " Durchlauf Startet"
              : clock::now().toIso() + " kein Durchlauf");
  if (fetch) {
    p.arbeitsdaten.anzahlAbfragen += 1;
    if (lk.changeToken) {
      DaciaAnmeldung anmeldung(profile, throttle_);
      co_await anmeldung.tokenalterTest(true);
      lk.changeToken = false;
    }
    co_await repository_.holeAutodatenSpeicherLokal(profile);
    co_await auswertungen.auswertungLademanagement(true);
    p.statistik.statistikSetzen(p);
  }

  LokaleProfileDaten afterPass = co_await lokaleProfileDaten(profile);
  afterPass.befehlGegeben = counters(p.arbeitsdaten) != remembered;
  co_await repository_.saveLokaleProfileDaten(profile, afterPass);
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
