// The charge evaluation (charging detection, bookkeeping, the hand-over to charge management)
// and the climate evaluation, against the simulated cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/automation/auswertungen.h"
#include "core/cloud/holeautodaten.h"
#include "core/globals.h"
#include "core/support/http.h"
#include "tests/support/sim_car_fixture.h"

namespace voltaro {
namespace {

using Strings = std::vector<std::string>;

// Each helper builds a fresh Auswertungen over the fixture's profile, saver and folders, then
// blocks until its task finishes. Anything carried from one call to the next lives in the profile.
class AuswertungenTest : public testing::SimCarFixture {
 protected:
  // With execute false the evaluation only decides: it returns whether an action is due without
  // sending anything, as the limit test shows.
  bool lade(bool execute) {
    Auswertungen auswertungen(profile, saver, dir.database(), dir.core());
    return blockOn(auswertungen.auswertungLademanagement(execute));
  }
  void klima() {
    Auswertungen auswertungen(profile, saver, dir.database(), dir.core());
    blockOn(auswertungen.auswertungKlimamanagement());
  }

  struct Battery {
    int plug;
    double status, previousStatus;
    int level, previousLevel;
  };
  // Current readings go into the car data, and the previous ones into ladeKlimaKonfig, which is
  // where the evaluation compares them.
  void readings(Battery b) {
    auto& battery = profile->autoInfos.batteryStatus;
    battery.plugStatus = b.plug;
    battery.chargingStatus = b.status;
    battery.batteryLevel = b.level;
    profile->ladeKlimaKonfig.letzterChargingStatus = b.previousStatus;
    profile->ladeKlimaKonfig.letzterBatteriewert = b.previousLevel;
  }
};

TEST_F(AuswertungenTest, ChargingDetectionAndTheCommandCounters) {
  struct Case {
    const char* what;
    Battery battery;
    bool charging;
    int startCounter, stopCounter;  // after the evaluation; both were 1
  };
  // With both counters at 1 before each case, charging resets the start counter to 0 and not
  // charging resets the stop counter. Unplugged at status 1.0 clears both. A first read with
  // previous level 0 does not count as a rise.
  const Case cases[] = {
      {"status 1.0 as before", {1, 1.0, 1.0, 50, 50}, true, 0, 1},
      {"status 0.3 as before, level unchanged", {1, 0.3, 0.3, 50, 50}, false, 1, 0},
      {"status 0.3, new", {1, 0.3, 0.0, 50, 50}, true, 0, 1},
      {"level rose, status 0", {1, 0.0, 0.0, 55, 50}, true, 0, 1},
      {"first read (previous level 0)", {1, 0.0, 0.0, 60, 0}, false, 1, 0},
      {"status 1.0 but unplugged", {0, 1.0, 1.0, 50, 50}, false, 0, 0},
      {"unplugged, level rose", {0, 0.0, 0.0, 55, 50}, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readings(c.battery);
    profile->arbeitsdaten.befehlLadenSart = 1;
    profile->arbeitsdaten.befehlLadenStopp = 1;
    // The static check must agree with what the evaluation stores in ladeKlimaKonfig.charging.
    EXPECT_EQ(Auswertungen::laedt(*profile), c.charging);
    EXPECT_FALSE(lade(false)) << "limit 80, no program: nothing due";
    EXPECT_EQ(profile->ladeKlimaKonfig.charging, c.charging);
    EXPECT_EQ(profile->arbeitsdaten.befehlLadenSart, c.startCounter);
    EXPECT_EQ(profile->arbeitsdaten.befehlLadenStopp, c.stopCounter);
  }
  // With limit 80 and no program, none of the cases sends a command.
  EXPECT_TRUE(commands().empty());
}

TEST_F(AuswertungenTest, BookkeepingOfMarkersMileageAndPlugError) {
  struct Case {
    const char* what;
    Battery battery;
    bool markersKept;
    bool mileageTaken;
  };
  const Case cases[] = {
      {"not charging at 100 %", {1, 0.0, 0.0, 100, 100}, true, true},
      {"not charging at 99 %", {1, 0.0, 0.0, 99, 99}, false, true},
      {"charging below the limit", {1, 1.0, 1.0, 60, 55}, false, false},
      {"charging at the limit", {1, 1.0, 1.0, 100, 99}, true, false},
  };
  // At limit 100, both markers survive only at the limit: not charging at 100 % or charging at 100
  // %. The mileage is taken whenever the car is not charging, so letzterKmstand goes from 100 to
  // 250.
  profile->config.ladebegrenzung = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readings(c.battery);
    auto& a = profile->arbeitsdaten;
    // Both markers are set before each case so the case shows whether the evaluation clears them.
    a.prozent100Fehler = a.klimastart100ProzentGestartet = true;
    profile->ladeKlimaKonfig.letzterKmstand = 100;
    profile->autoInfos.cockpit.totalMileage = 250;
    lade(false);
    EXPECT_EQ(a.prozent100Fehler, c.markersKept);
    EXPECT_EQ(a.klimastart100ProzentGestartet, c.markersKept);
    EXPECT_EQ(profile->ladeKlimaKonfig.letzterKmstand, c.mileageTaken ? 250 : 100);
  }

  // A plug error after failed starts holds while the car reports plug status 3: row 1, so no
  // start is due even with "start always".
  profile->config.ladebegrenzung = 80;
  profile->config.ladestartImmerAktiv = true;
  readings({3, 0.0, 0.0, 50, 50});
  profile->arbeitsdaten.plugin3Fehler = true;
  EXPECT_FALSE(lade(false));
  EXPECT_TRUE(profile->arbeitsdaten.plugin3Fehler);
  // Once the plug status is back to 1, the plug error clears and the "start always" start becomes
  // due.
  readings({1, 0.0, 0.0, 50, 50});
  EXPECT_TRUE(lade(false));
  EXPECT_FALSE(profile->arbeitsdaten.plugin3Fehler);
}

TEST_F(AuswertungenTest, ChargeRateInMinutesPerPercentagePoint) {
  // Ten points gained in 100 minutes gives 10 minutes per point. Unchanged levels give 0.
  profile->ladeKlimaKonfig.letzteZeit = clock::now().addMinutes(-100);
  readings({1, 1.0, 1.0, 60, 50});
  lade(false);
  EXPECT_DOUBLE_EQ(profile->arbeitsdaten.proMinute, 10.0);
  readings({1, 1.0, 1.0, 60, 60});
  lade(false);
  EXPECT_DOUBLE_EQ(profile->arbeitsdaten.proMinute, 0.0) << "nothing gained";
}

TEST_F(AuswertungenTest, RealEvaluationStopsTheCarAtTheLimit) {
  // A battery level of 80 equals the default limit, and the profile is filled through a real read
  // before evaluating.
  cloud->setBatteryLevel(kVin, 80);
  ASSERT_TRUE(blockOn(HoleAutodaten::holeAutoDaten(profile, saver, dir.database())).success);
  // The contact pause has ended: the evaluation switches the contact on again first.
  profile->config.daciaKontaktMode = DaciaKontaktMode::Stunden;
  profile->config.daciaAbfrageAusBis = clock::now().addMinutes(-1);

  // The trial reports that a stop is due and sends nothing. The run with execute true then sends a
  // single pause and turns the contact mode back to An.
  EXPECT_TRUE(lade(false));
  EXPECT_TRUE(commands().empty()) << "the trial sends nothing";
  EXPECT_TRUE(lade(true));
  EXPECT_EQ(commands(), Strings{"pause"});
  EXPECT_TRUE(cloud->car(kVin).paused);
  EXPECT_EQ(profile->config.daciaKontaktMode, DaciaKontaktMode::An);
  const Strings log = logTexts();
  EXPECT_NE(std::find(log.begin(), log.end(), "ueberSchwellwertLadenOderSofortStopp:stop 0"),
            log.end());
}

TEST_F(AuswertungenTest, ImmediateStartAndItsRestarts) {
  struct Case {
    const char* what;
    int starts;
    Programmart role;
    std::vector<int> minutes;  // when the car received a start
  };
  // Evaluated once a minute; a re-start falls to the tick that meets its 720 s, so the
  // starts come 12 minutes apart.
  const Case cases[] = {
      {"one start", 1, Programmart::PC, {0}},
      {"three starts", 3, Programmart::PC, {0, 12, 24}},
      {"three starts, not yet role PC", 3, Programmart::Client, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The role lives in shared globals, so each case sets it before evaluating.
    globals().client = c.role;
    const DateTime t0 = clock::now();
    const size_t before = commands().size();
    profile->ladeKlimaKonfig.anzahlKlimaAufrufe = c.starts;
    profile->ladeKlimaKonfig.klimaSofortStarten = true;
    std::vector<int> minutes;
    // Virtual time moves one minute per step from t0, with one evaluation per minute, so a start
    // that is due at 720 s is sent at minute 12.
    for (int m = 0; m <= 45; ++m) {
      at(t0.addMinutes(m));
      const size_t sent = commands().size();
      klima();
      if (commands().size() > sent) minutes.push_back(m);
      if (m == 0) {
        EXPECT_FALSE(profile->ladeKlimaKonfig.klimaSofortStarten);
        EXPECT_EQ(profile->arbeitsdaten.anzahlKlimaAufrufeCounter, c.starts - 1);
        EXPECT_EQ(profile->arbeitsdaten.klimaDatumZeitStart2, t0.addSeconds(720));
      }
    }
    EXPECT_EQ(minutes, c.minutes);
    EXPECT_EQ(commands().size() - before, c.minutes.size());
  }
  const Strings log = logTexts();
  // Each case makes one immediate start, 3 in all. Only the PC case with three starts adds
  // re-starts, 2 in all.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Klima Start-Sofort"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Klima Start-Nachstarter"), 2);
}

TEST_F(AuswertungenTest, ClimateProgramOnceAndDaily) {
  globals().client = Programmart::PC;
  // 07:30 on the day before the clocks go back: a daily program moves on by 24 hours.
  const DateTime halfSeven = DateTime::fromLocal(2026, 10, 24, 7, 30);
  struct Case {
    const char* what;
    bool repeat;
    DateTime time;
    int firstEvaluation;  // minutes after 07:30
    KlimaProgramm after;
    DateTime timeAfter;
  };
  const Case cases[] = {
      {"one-off", false, halfSeven, -1, KlimaProgramm::Kein_Programm, halfSeven},
      {"daily", true, halfSeven, -1, KlimaProgramm::Beginnen_am, halfSeven.addHours(24)},
      // Left in the past while the computer was off: one start, then tomorrow's time.
      {"daily, days old", true, halfSeven.addHours(-3 * 24), 1, KlimaProgramm::Beginnen_am,
       halfSeven.addHours(24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& lk = profile->ladeKlimaKonfig;
    lk.klimaProgramm = KlimaProgramm::Beginnen_am;
    lk.klimaDatumZeit = c.time;
    lk.wiederholungKlimaprogramm = c.repeat;
    const size_t before = commands().size();
    // At 07:29 nothing is sent. Within 07:31 and 07:32 exactly one start is sent, whether the time
    // was today's or days old.
    for (const int m : {c.firstEvaluation, 1, 2}) {
      at(halfSeven.addMinutes(m));
      klima();
      EXPECT_EQ(commands().size() - before, m < 0 ? 0u : 1u) << "at 07:30 + " << m << " min";
    }
    EXPECT_EQ(lk.klimaProgramm, c.after);
    EXPECT_EQ(lk.klimaDatumZeit, c.timeAfter);
  }
  EXPECT_EQ(profile->ladeKlimaKonfig.klimaDatumZeit.HHmm(), "06:30");
}

TEST_F(AuswertungenTest, RejectedStartKeepsTheProgramDueButDropsTheImmediateRequest) {
  globals().client = Programmart::PC;
  auto& lk = profile->ladeKlimaKonfig;
  lk.klimaProgramm = KlimaProgramm::Einmalig;
  lk.klimaDatumZeit = clock::now().addMinutes(-1);
  lk.klimaSofortStarten = true;
  lk.anzahlKlimaAufrufe = 3;
  // The immediate start and the program start both fail with HTTP 500. The immediate request is
  // dropped, but the program stays due and no re-starts are scheduled.
  cloud->setFault(sim::Route::HvacStart, sim::Fault::httpStatus(500));
  klima();
  EXPECT_FALSE(lk.klimaSofortStarten);
  EXPECT_EQ(lk.klimaProgramm, KlimaProgramm::Einmalig);
  EXPECT_EQ(profile->arbeitsdaten.anzahlKlimaAufrufeCounter, 0) << "no re-starts follow";
  EXPECT_EQ(logTexts(), (Strings{"Klima Start-Sofort", "Klima Start Fehler", "Klima Start-Programm",
                                 "Klima Start Fehler"}));

  cloud->clearFaults();
  // One virtual minute later the due program starts once, ends, and keeps 3 - 1 = 2 re-starts.
  clock_->advanceMinutes(1);
  klima();
  EXPECT_EQ(commands(), Strings{"hvac-start"});
  EXPECT_EQ(lk.klimaProgramm, KlimaProgramm::Kein_Programm);
  EXPECT_EQ(profile->arbeitsdaten.anzahlKlimaAufrufeCounter, 2);

  // A transport failure of the start leaves the evaluation.
  lk.klimaSofortStarten = true;
  cloud->refuseConnections();
  // A refused connection is not handled by the evaluation; it reaches the caller as an exception.
  EXPECT_THROW(klima(), http::TransportError);
  cloud->acceptConnections();
}

TEST_F(AuswertungenTest, RunningClimateIsRegisteredAtMostOncePer12Minutes) {
  struct Case {
    const char* what;
    const char* hvac;
    DateTime registered;
    bool registers;
  };
  const DateTime now = clock::now();
  // A running climate is registered only when the last registration is more than 12 minutes 59
  // seconds old, or never happened (epochLocal). A climate that is off is never registered.
  const Case cases[] = {
      {"12 minutes ago", "on", now.addMinutes(-12), false},
      {"12 minutes 59 seconds ago", "on", now.addSeconds(-779), false},
      {"13 minutes ago", "on", now.addMinutes(-13), true},
      {"never", "on", DateTime::epochLocal(), true},
      {"climate off", "off", now.addMinutes(-60), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile->autoInfos.hvacStatus.hvacStatus = c.hvac;
    profile->arbeitsdaten.befehlKlimaStart = 2;
    auto& registered =
        profile->lokaleDaten.benachrichtigungConfig.benachrichtigungKlimaLauftGesendet;
    registered = c.registered;
    klima();
    // Registering resets the start command counter from 2 to 0 and stamps the registration with
    // the fixture's current time.
    EXPECT_EQ(profile->arbeitsdaten.befehlKlimaStart, c.registers ? 0 : 2);
    EXPECT_EQ(registered, c.registers ? now : c.registered);
  }
  EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace voltaro
