// The minute cycle end to end: the real start-up, repository, cloud client and automation
// against the simulated car cloud, on virtual time (a night plays in seconds).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/automation/sequenzmanager.h"
#include "tests/support/cycle_fixture.h"

namespace voltaro {
namespace {

using testing::CycleTest;
using testing::kNightVin;
// kNightVin names the car that the cycle fixture's simulated cloud sets up, so every cloud call
// below addresses that car.
constexpr const char* kVin = kNightVin;

// The names of the triggers that are set, in the struct's order.
std::string setTriggers(const PassTriggers& t) {
  std::string out;
  // Each flag is paired with its name in the struct's order, so the result is stable and
  // comparable as a plain string; with no flag set the result is empty.
  const std::pair<bool, const char*> named[] = {
      {t.fetchDue, "fetchDue"},         {t.chargeEndDue, "chargeEndDue"},
      {t.commandDue, "commandDue"},     {t.climateNow, "climateNow"},
      {t.commandCheck, "commandCheck"}, {t.climateCheck, "climateCheck"}};
  for (const auto& [set, name] : named) {
    // A blank goes only between names, so two set flags give "fetchDue commandDue", with no
    // leading or trailing space.
    if (set) out += out.empty() ? name : std::string(" ") + name;
  }
  return out;
}

// Charging at 50 % towards the limit of 80 % with 300 minutes to full: 180 minutes to the
// limit, read less often than that.
void chargingWith180MinutesToTheLimit(AutoProfile& p) {
  // From 50 % to the limit of 80 % is 30 of the 50 points still to full, and 300 × 30 / 50 = 180
  // minutes. A cycle of 240 is longer than that, so only the charge-end trigger can fire within
  // it.
  p.config.zyklus = 240;
  p.config.ladebegrenzung = 80;
  p.ladeKlimaKonfig.charging = true;
  p.autoInfos.batteryStatus.batteryLevel = 50;
  p.autoInfos.batteryStatus.chargingRemainingTime = 300;
}

TEST(PassTriggersTest, EachTriggerFromTheProfileAndTheTime) {
  // Ten seconds past the minute, so that the half-minute boundary cases below fall on whole
  // seconds.
  const DateTime now = DateTime::fromLocal(2026, 12, 15, 20, 0, 10);
  struct Case {
    const char* what;
    // May be null; the case then runs on the baseline set in the loop.
    void (*setUp)(AutoProfile&, LokaleProfileDaten&, DateTime now);
    // Handed straight to passTriggers, so commandDue is decided by this flag and not by anything
    // in the profile.
    bool commandDue;  // the trial charge evaluation's answer
    const char* expected;
  };
  const Case cases[] = {
      {"read 5 minutes ago, nothing asked", nullptr, false, ""},
      {"a cycle (20 minutes) less half a minute ago belongs to this tick",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         // 20 × 60 − 30 = 1170 seconds ago. The full cycle ends within the next 30 seconds, which
         // still counts as this tick.
         p.ladeKlimaKonfig.letzteAbfrage = t.addSeconds(-(20 * 60 - 30));
       },
       false, "fetchDue"},
      {"a cycle less 31 seconds ago is the next tick's",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         // 1169 seconds ago leaves 31 seconds to the full cycle, one second past the boundary, so
         // nothing fires.
         p.ladeKlimaKonfig.letzteAbfrage = t.addSeconds(-(20 * 60 - 31));
       },
       false, ""},
      {"charging, the limit reached by the estimate",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         chargingWith180MinutesToTheLimit(p);
         // Exactly the 180 minutes worked out above have passed since the last read, so the
         // estimate has reached the limit.
         p.ladeKlimaKonfig.letzteAbfrage = t.addMinutes(-180);
       },
       false, "chargeEndDue"},
      {"charging, the limit a minute away",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         chargingWith180MinutesToTheLimit(p);
         // One minute short of the 180-minute estimate, so the limit is not yet due.
         p.ladeKlimaKonfig.letzteAbfrage = t.addMinutes(-179);
       },
       false, ""},
      {"not charging at the last evaluation",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         chargingWith180MinutesToTheLimit(p);
         // The estimate alone is not enough; the charging flag from the last evaluation must also
         // be set.
         p.ladeKlimaKonfig.charging = false;
         p.ladeKlimaKonfig.letzteAbfrage = t.addMinutes(-180);
       },
       false, ""},
      {"charging without an estimate: no time to the limit",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         p.ladeKlimaKonfig.charging = true;
         p.autoInfos.batteryStatus.batteryLevel = 50;
         // A remaining time of 0 counts as no estimate rather than "full now", so no charge-end
         // trigger comes from it.
         p.autoInfos.batteryStatus.chargingRemainingTime = 0;
         p.ladeKlimaKonfig.letzteAbfrage = t.addMinutes(-5);
       },
       false, ""},
      {"a charge command would be sent", nullptr, true, "commandDue"},
      {"climate asked for at once",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime) {
         p.ladeKlimaKonfig.klimaSofortStarten = true;
       },
       false, "climateNow"},
      {"the refresh button's flag asks nothing",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime) {
         // This flag alone sets none of the six triggers.
         p.ladeKlimaKonfig.buttonHoleAutoDaten = true;
       },
       false, ""},
      {"a command counted in the previous pass",
       [](AutoProfile&, LokaleProfileDaten& l, DateTime) { l.befehlGegeben = true; }, false,
       "commandCheck"},
      {"the countdown after an accepted command ends",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime) {
         // A countdown at 1 gives commandCheck, while 2 (the next case) gives nothing, so only the
         // countdown's last step counts.
         p.arbeitsdaten.abfrageBefehlErfolgreich = 1;
       },
       false, "commandCheck"},
      {"the countdown after an accepted command runs",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime) {
         p.arbeitsdaten.abfrageBefehlErfolgreich = 2;
       },
       false, ""},
      {"running climate due for its re-start",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         p.autoInfos.hvacStatus.hvacStatus = "on";
         // The re-start time is one minute past and the climate runs, so climateCheck fires.
         p.arbeitsdaten.klimaDatumZeitStart2 = t.addMinutes(-1);
       },
       false, "climateCheck"},
      {"running climate, re-start not yet due",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         p.autoInfos.hvacStatus.hvacStatus = "on";
         // The re-start time is five minutes ahead, so no check yet even though the climate runs.
         p.arbeitsdaten.klimaDatumZeitStart2 = t.addMinutes(5);
       },
       false, ""},
      {"climate off, its re-start time past",
       [](AutoProfile& p, LokaleProfileDaten&, DateTime t) {
         p.autoInfos.hvacStatus.hvacStatus = "off";
         // With the climate off, a past re-start time asks nothing, so the status decides.
         p.arbeitsdaten.klimaDatumZeitStart2 = t.addMinutes(-1);
       },
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoProfile profile = AutoProfile::create();
    LokaleProfileDaten beforePass = LokaleProfileDaten::create();
    // Baseline: a read five minutes ago is inside the cycle, so nothing is due for fetching.
    profile.ladeKlimaKonfig.letzteAbfrage = now.addMinutes(-5);
    // The re-start time is already past in the baseline, so in the climate cases only the status
    // decides whether climateCheck fires.
    profile.arbeitsdaten.klimaDatumZeitStart2 = now.addMinutes(-1);
    if (c.setUp) c.setUp(profile, beforePass, now);
    // Two stages: the time-based triggers come first from profile and clock, and passTriggers then
    // adds the command and check triggers to them.
    const PassTriggers fetchTime = fetchTimeTriggers(profile, now);
    const PassTriggers t = passTriggers(fetchTime, profile, beforePass, c.commandDue, now);
    EXPECT_EQ(setTriggers(t), c.expected);
    // any() must agree with the string, true exactly when at least one name was written.
    EXPECT_EQ(t.any(), *c.expected != '\0');
  }
}

// The reads that count against the budget: those of the last 720 seconds, also from a record
// written before the read times were kept (it counts its reads from the window's start).
TEST(ReadBudgetTest, ReadsOfTheLast720SecondsCount) {
  const DateTime now = DateTime::fromLocal(2026, 12, 15, 20, 0, 30);
  Arbeitsdaten kept = Arbeitsdaten::create();
  // A read exactly 720 seconds old has left the window; one 719 seconds old still counts.
  kept.abfrageZeiten = {now.addSeconds(-720), now.addSeconds(-719), now.addSeconds(-60)};
  EXPECT_EQ(abfragenImFenster(kept, now),
            (std::vector<DateTime>{now.addSeconds(-719), now.addSeconds(-60)}));

  // A record without abfrageZeiten, which counts its reads by a number and a sequence start
  // instead.
  Json old = Arbeitsdaten::create().toJson();
  old.erase("abfrageZeiten");
  old["anzahlAbfragen"] = 5;
  old["abfrageSequenzStart"] = now.addSeconds(-120).toIso();
  const Arbeitsdaten stored = Arbeitsdaten::fromJson(old);
  EXPECT_TRUE(stored.abfrageZeiten.empty()) << "an older record still loads";
  // The five counted reads are treated as falling inside the window while the sequence start, 120
  // seconds ago, is within it.
  EXPECT_EQ(abfragenImFenster(stored, now).size(), 5u);
  // 601 seconds later the sequence start is 721 seconds old, past the 720-second window, so none
  // of its reads count.
  EXPECT_TRUE(abfragenImFenster(stored, now.addSeconds(601)).empty());

  old["anzahlAbfragen"] = 2000000000;  // a hand-edited file: counted as a full budget, no more
  // The huge count is cut to 5, the same as the five reads above.
  EXPECT_EQ(abfragenImFenster(Arbeitsdaten::fromJson(old), now).size(), 5u);
}

// One night's charge from 50 % at a given power, run in a fresh fixture each.
class OvernightTest : public CycleTest, public ::testing::WithParamInterface<double> {};

TEST_P(OvernightTest, ChargeStopsNoMoreThanOnePointAboveTheLimit) {
  // The only difference between the two instances is the charge power, which changes how fast the
  // car reaches the limit.
  cloud->setChargePower(kVin, GetParam());
  startWith();
  // Fourteen virtual hours, long enough for the slower of the two powers to reach the limit.
  runMinutes(14 * 60);
  const auto state = cloud->car(kVin);
  EXPECT_FALSE(state.charging);
  EXPECT_GE(state.batteryLevel, 80.0);
  EXPECT_LE(state.batteryLevel, 81.0);
  // No 720-second window may hold more than five contacts with the car's cloud.
  EXPECT_LE(maxContactsIn720s(), 5);
}

// Each power runs in a fresh fixture.
INSTANTIATE_TEST_SUITE_P(ChargePowers, OvernightTest, ::testing::Values(7.4, 2.3));

TEST_F(CycleTest, FinishByProgramEndsChargingWithinItsMargin) {
  const DateTime programTime = DateTime::fromLocal(2026, 12, 16, 7, 0);
  startWith([&](AutoProfile& p) {
    p.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
    // Charging is to be finished by 07:00 the next morning.
    p.ladeKlimaKonfig.ladenDatumZeit = programTime;
  });
  runMinutes(12 * 60);
  const auto pauses = commands("pause");
  ASSERT_FALSE(pauses.empty());
  const DateTime stopped = pauses.back().at;
  // The last pause must lie in the hour before the program time, no earlier.
  EXPECT_FALSE(stopped.isBefore(programTime.addMinutes(-60))) << stopped.toIso();
  EXPECT_FALSE(stopped.isAfter(programTime)) << stopped.toIso();
  EXPECT_GE(cloud->car(kVin).batteryLevel, 80.0);
}

TEST_F(CycleTest, ClimateStartsThreeTimesTwelveMinutesApart) {
  // The car is unplugged here.
  cloud->setPlugged(kVin, false);
  startWith([](AutoProfile& p) { p.ladeKlimaKonfig.anzahlKlimaAufrufe = 3; });
  car()->ladeKlimaKonfig.klimaSofortStarten = true;
  runMinutes(40);
  const auto starts = commands("hvac-start");
  ASSERT_EQ(starts.size(), 3u);
  // Three starts within 40 minutes at 12-minute gaps land at minutes 0, 12 and 24 after the first.
  EXPECT_EQ(starts[1].at.minutesSince(starts[0].at), 12);
  EXPECT_EQ(starts[2].at.minutesSince(starts[1].at), 12);
}

TEST_F(CycleTest, EveryTriggerFiringStillKeepsFiveContactsPer720Seconds) {
  // A cycle of 1 together with both flags set every minute asks for far more contacts than the
  // budget allows.
  startWith([](AutoProfile& p) { p.config.zyklus = 1; });
  for (int minute = 0; minute < 60; ++minute) {
    car()->ladeKlimaKonfig.buttonHoleAutoDaten = true;
    car()->ladeKlimaKonfig.klimaSofortStarten = true;
    runMinutes(1);
  }
  // The cap is met exactly: with this load the window is always full, never over.
  EXPECT_EQ(maxContactsIn720s(), 5);
  // Sixty minutes of full five-per-720-second windows give at most 25 contacts; at least 20 shows
  // that the load is throttled, not blocked.
  EXPECT_GE(contacts().size(), 20u);
}

TEST_F(CycleTest, SentCommandIsCheckedOnTheNextTwoPasses) {
  startWith();
  runMinutes(1);  // first pass: reads the car
  car()->ladeKlimaKonfig.stop = true;
  runMinutes(1);  // the stop request is sent
  ASSERT_EQ(commands("pause").size(), 1u);
  const DateTime sent = commands("pause").front().at;
  runMinutes(2);
  const auto times = contacts();
  const auto after = std::count_if(times.begin(), times.end(), [&](DateTime t) {
    // Contacts in the two minutes after the pause was sent, not counting the send itself.
    return t.isAfter(sent) && !t.isAfter(sent.addMinutes(2));
  });
  EXPECT_EQ(after, 2) << "one pass for the counted command, one for the check";
}

TEST_F(CycleTest, RestartAfterLongPauseStartsWithFreshWorkingState) {
  startWith();
  auto& a = car()->arbeitsdaten;
  a.befehlLadenStopp = 2;
  a.anzahlAbfragen = 5;
  // The last save is 41 minutes old, enough for the next pass to treat the run as resumed after a
  // long pause.
  a.letztesSpeichern = clock::now().addMinutes(-(20 + 21));
  runMinutes(1);
  EXPECT_EQ(car()->arbeitsdaten.befehlLadenStopp, 0);
  // The old count of 5 is dropped; at most the read of this pass itself remains.
  EXPECT_LE(car()->arbeitsdaten.anzahlAbfragen, 1);
}

TEST_F(CycleTest, ExternalRequestsWaitUntilAllowed) {
  cloud->setPlugged(kVin, false);
  startWith();
  car()->extern_.ladenStart = true;
  car()->extern_.ladenStop = true;
  // Neither request may act while external control is not allowed; both stay pending and no
  // program is made.
  runMinutes(2);
  EXPECT_TRUE(car()->extern_.ladenStart);
  EXPECT_TRUE(car()->extern_.ladenStop);
  EXPECT_EQ(car()->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Kein_Programm);

  car()->ladeKlimaKonfig.externErlaubt = true;
  runMinutes(1);
  EXPECT_FALSE(car()->extern_.ladenStart);
  // Only one external request is handled per pass: the start now, the stop in the next.
  EXPECT_TRUE(car()->extern_.ladenStop) << "the stop waits for a later pass";
  // A start from outside is a charge now, like the owner's button: no program is made.
  EXPECT_TRUE(car()->ladeKlimaKonfig.sofortLaden);
  EXPECT_EQ(car()->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Kein_Programm);
  runMinutes(1);
  EXPECT_FALSE(car()->extern_.ladenStop);
  EXPECT_FALSE(car()->ladeKlimaKonfig.sofortLaden) << "a stop withdraws the charge now";
}

TEST_F(CycleTest, NetworkFailureOfACommandSkipsTheRestOfThatMinuteOnly) {
  startWith();
  auto second = AutoProfile::createShared();
  second->id = "SECOND";
  globals().autoProfiles.push_back(second);
  runMinutes(1);
  const DateTime secondSaved = second->arbeitsdaten.letztesSpeichern;

  car()->ladeKlimaKonfig.stop = true;
  // The charge-stop route stalls once; further calls succeed.
  cloud->setFault(sim::Route::ChargePauseResume, sim::Fault::stall().times(1));
  runMinutes(1);  // the stop stalls until the transfer timeout: the minute's run ends early
  // The second car's last-save time is unchanged, so this minute never reached it.
  EXPECT_EQ(second->arbeitsdaten.letztesSpeichern, secondSaved) << "second car skipped";
  // The stall must not leave the scheduler stuck in a running state for the next minute.
  EXPECT_FALSE(scheduler->busy());

  cloud->clearFaults();
  runMinutes(1);
  EXPECT_GT(second->arbeitsdaten.letztesSpeichern, secondSaved) << "next minute runs normally";
}

}  // namespace
}  // namespace voltaro
