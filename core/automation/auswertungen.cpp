/*
 * Evaluates one car per cycle pass from its latest readings. The charge evaluation decides whether
 * the car is charging (laedt), resets the pending-command and 100 % flags, saves, and updates the
 * charge rate. It then hands a plugged/charging situation to Lademanagement::entscheiden. The
 * climate evaluation registers a running climate, sends due re-starts (only for a PC role), an
 * immediate start and a programmed start. Every accepted first start arms the re-starts through
 * klimaAnforderungGestartet. Each change to the profile is saved through the saver before the next
 * step or command.
 */
#include "core/automation/auswertungen.h"

#include "core/automation/takt.h"

#include <string>

#include "core/automation/lademanagement.h"
#include "core/cloud/daciabefehle.h"
#include "core/support/clock.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

void console(const std::string& line) {
  qCInfo(lcCycle).noquote() << QString::fromStdString(line);
}

void logUndConsole(AutoProfile& p, const std::string& text) {
  p.logging.insertElement(text);
  console(text);
}

// An accepted first start: the re-starts of this request follow at their interval.
void klimaAnforderungGestartet(AutoProfile& p, DateTime now) {
  // The first start already counts as one call, so the counter holds the remaining re-starts. For
  // example, with anzahlKlimaAufrufe 3, two re-starts follow, the first 720 s after now.
  p.arbeitsdaten.anzahlKlimaAufrufeCounter = p.ladeKlimaKonfig.anzahlKlimaAufrufe - 1;
  p.arbeitsdaten.klimaDatumZeitStart2 = now.addSeconds(Auswertungen::kKlimaNachstartSekunden);
}

}  // namespace

Auswertungen::Auswertungen(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver,
                           LokaleProfileDatenStore& throttle, const ProgramRole& role)
    : profile_(std::move(profile)), saver_(saver), throttle_(throttle), role_(role) {}

QCoro::Task<> Auswertungen::save() {
  co_await saver_.saveAutoProfileIfChanged(profile_);
}

// For example, plugStatus 1 with chargingStatus 1.0 counts as charging. A status of 0.5, equal to
// the last one seen, is not reported as running, so the answer falls back to the level: last 62,
// now 63 gives true.
bool Auswertungen::laedt(const AutoProfile& profile) {
  const BatteryStatus& b = profile.autoInfos.batteryStatus;
  const LadeKlimaKonfig& lk = profile.ladeKlimaKonfig;
  const bool gemeldet = b.plugStatus >= 1 && b.chargingStatus > 0 &&
                        (b.chargingStatus != lk.letzterChargingStatus || b.chargingStatus == 1.0);
  if (gemeldet) return true;
  // A previous level of 0 is the first read, not a rise.
  return lk.letzterBatteriewert > 0 && lk.letzterBatteriewert < b.batteryLevel;
}

QCoro::Task<bool> Auswertungen::auswertungLademanagement(bool execute) {
  AutoProfile& p = *profile_;
  p.config.daciaAbfrageTest();
  Lademanagement lademanagement = co_await Lademanagement::create(profile_, saver_, throttle_);

  const BatteryStatus& b = p.autoInfos.batteryStatus;
  LadeKlimaKonfig& lk = p.ladeKlimaKonfig;
  Arbeitsdaten& a = p.arbeitsdaten;
  // The plug-3 error lasts only while the car keeps reporting plug status 3; it keeps lage.plugged
  // false below.
  if (b.plugStatus != 3) a.plugin3Fehler = false;

  const bool charging = laedt(p);
  lk.charging = charging;
  if (charging) {
    a.befehlLadenSart = 0;  // a start is no longer pending
  } else {
    a.befehlLadenStopp = 0;
    if (b.plugStatus < 1) a.befehlLadenSart = 0;
    // The 100 % error and the climate start made at 100 % are both reset once the level is
    // anywhere but 100.
    if (b.batteryLevel != 100) {
      a.prozent100Fehler = false;
      a.klimastart100ProzentGestartet = false;
    }
    lk.letzterKmstand = p.autoInfos.cockpit.totalMileage;
  }
  co_await save();

  const Lademanagement::Lage lage{.plugged = b.plugStatus >= 1 && !a.plugin3Fehler,
                                  .charging = charging};
  if (lage.plugged && charging && b.batteryLevel < p.config.ladebegrenzung) {
    // Charge rate: minutes per percentage point gained.
    const int gained = b.batteryLevel - lk.letzterBatteriewert;
    const auto minutes = clock::now().minutesSince(lk.letzteZeit);
    a.proMinute = gained == 0 ? 0.0 : static_cast<double>(minutes) / gained;
    a.prozent100Fehler = false;
    a.klimastart100ProzentGestartet = false;
    co_await save();
  }
  // Charge management runs on every pass, after the bookkeeping has been saved, whatever the
  // branches above did.
  const bool due = co_await lademanagement.entscheiden(lage, execute);
  co_return due;
}

QCoro::Task<> Auswertungen::auswertungKlimamanagement() {
  AutoProfile& p = *profile_;
  const DateTime now = clock::now();
  DaciaBefehle befehle(profile_, saver_);
  Arbeitsdaten& a = p.arbeitsdaten;
  LadeKlimaKonfig& lk = p.ladeKlimaKonfig;

  // Registration of a running climate, at most once per 12 minutes.
  BenachrichtigungConfig& benachrichtigung = p.lokaleDaten.benachrichtigungConfig;
  // Only a strict excess counts: with kKlimaLaeuftMinuten 12, the next registration comes at 13
  // whole minutes at the earliest.
  if (p.autoInfos.hvacStatus.hvacStatus == "on" &&
      now.minutesSince(benachrichtigung.benachrichtigungKlimaLauftGesendet) > kKlimaLaeuftMinuten) {
    a.befehlKlimaStart = 0;
    console("klima laüft _____autoprofile");
    benachrichtigung.benachrichtigungKlimaLauftGesendet = now;
    co_await save();
  }

  // Re-starts of a running request. The counter goes down before the start is sent, so a
  // rejected re-start is not repeated.
  if (role_.programmart() == Programmart::PC && a.anzahlKlimaAufrufeCounter > 0 &&
      faelligImTakt(a.klimaDatumZeitStart2, now)) {
    a.klimaDatumZeitStart2 = now.addSeconds(kKlimaNachstartSekunden);
    a.anzahlKlimaAufrufeCounter -= 1;
    co_await save();
    logUndConsole(p, "Klima Start-Nachstarter");
    const auto reply = co_await befehle.klimaStart();
    if (reply) console("Klimastart Nr " + std::to_string(lk.anzahlKlimaAufrufe) + " gesendet");
  }

  // Immediate start; the request is used up even when the cloud rejects the start.
  if (lk.klimaSofortStarten) {
    lk.klimaSofortStarten = false;
    logUndConsole(p, "Klima Start-Sofort");
    const auto reply = co_await befehle.klimaStart();
    // Only an accepted start arms the re-starts; a rejected one leaves the counter as it was.
    if (reply) {
      klimaAnforderungGestartet(p, now);
      co_await save();
    }
  }

  // Program; it stays due until a start is accepted.
  if (lk.klimaProgramm != KlimaProgramm::Kein_Programm && now.isAfter(lk.klimaDatumZeit)) {
    logUndConsole(p, "Klima Start-Programm");
    const auto reply = co_await befehle.klimaStart();
    if (reply) {
      klimaAnforderungGestartet(p, now);
      // A daily program moves to its next daily run; a one-off program is switched off after its
      // accepted start.
      if (lk.wiederholungKlimaprogramm) {
        lk.klimaDatumZeit = naechsterTaeglicherLauf(lk.klimaDatumZeit, now);
      } else {
        lk.klimaProgramm = KlimaProgramm::Kein_Programm;
      }
      co_await save();
    }
  }
}

}  // namespace voltaro
