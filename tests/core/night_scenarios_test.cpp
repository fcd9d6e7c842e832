// Nights an owner lives through, played on virtual time against the simulated car: a request
// that must not outlive its charge, daily programs that must keep their night, and the read
// budget that must neither be exceeded nor hold back a command.
#include <gtest/gtest.h>

#include <string>

#include "core/automation/charge_requests.h"
#include "tests/support/cycle_fixture.h"

namespace voltaro {
namespace {

using testing::kNightVin;

// The fixture starts on Tuesday 15 December 2026 at 20:00:30 with the car plugged in at 50 %.
class NightScenario : public testing::CycleTest {
 protected:
  static DateTime at(int day, int hour, int minute) {
    return DateTime::fromLocal(2026, 12, day, hour, minute);
  }

  // Lets the minutes pass until `t`.
  void runUntil(DateTime t) {
    while (clock::now().isBefore(t)) runMinutes(1);
  }

  LadeKlimaKonfig& lk() const { return car()->ladeKlimaKonfig; }
  double level() const { return cloud->car(kNightVin).batteryLevel; }
  bool charging() const { return cloud->car(kNightVin).charging; }

  // The owner comes home: unplugged, driven down to `percent`, plugged in again (which starts
  // the car's own charge).
  void comeHomeAt(double percent) {
    cloud->setPlugged(kNightVin, false);
    runMinutes(1);
    cloud->setBatteryLevel(kNightVin, percent);
    cloud->setPlugged(kNightVin, true);
  }

  // A daily charge start at 01:00, beginning with the coming night.
  static void dailyStartAtOne(AutoProfile& p) {
    p.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beginnen_am;
    p.ladeKlimaKonfig.ladenDatumZeit = at(16, 1, 0);
    p.ladeKlimaKonfig.wiederholungLadeprogramm = true;
  }
};

// A stop given while the car could not charge (unplugged, or full) is over by the next
// evening: the car plugged in at 50 % charges to its limit.
struct CarThatCannotCharge {
  const char* what;
  bool plugged;
  double percent;
};

class StaleStop : public NightScenario,
                  public ::testing::WithParamInterface<CarThatCannotCharge> {};

TEST_P(StaleStop, DoesNotOutliveTheChargeItWasMeantFor) {
  cloud->setPlugged(kNightVin, GetParam().plugged);
  cloud->setBatteryLevel(kNightVin, GetParam().percent);
  startWith();
  runMinutes(2);
  requestChargeStop(lk());
  runUntil(at(16, 18, 0));
  EXPECT_FALSE(lk().stop) << "seen not charging: the stop has done its work";

  comeHomeAt(50);
  runUntil(at(16, 22, 0));
  EXPECT_GE(level(), 80.0);
  EXPECT_LE(level(), 81.0);
}

INSTANTIATE_TEST_SUITE_P(GivenWhile, StaleStop,
                         ::testing::Values(CarThatCannotCharge{"Unplugged", false, 50.0},
                                           CarThatCannotCharge{"Full", true, 100.0}),
                         [](const auto& info) { return std::string(info.param.what); });

// A daily start-at program that found the car at its limit moves on to the next night anyway:
// the next evening's plug-in waits for 01:00 instead of charging at once.
TEST_F(NightScenario, ADailyProgramMovesOnAfterANightWithoutCharge) {
  cloud->setBatteryLevel(kNightVin, 80);
  startWith(dailyStartAtOne);
  runUntil(at(16, 18, 0));
  EXPECT_EQ(lk().ladenDatumZeit, at(17, 1, 0));

  comeHomeAt(50);
  runUntil(at(17, 0, 50));
  // The car's own start on plug-in runs until the next regular read sees it.
  EXPECT_LT(level(), 60.0) << "held until the night tariff";
  runUntil(at(17, 6, 0));
  EXPECT_GE(level(), 80.0);
  ASSERT_FALSE(commands("resume").empty());
  EXPECT_FALSE(commands("resume").back().at.isBefore(at(17, 1, 0)));
}

// "Sofort Laden" charges once, now, and leaves the daily program's time alone.
TEST_F(NightScenario, ChargeNowIsOneChargeAndKeepsTheDailyProgram) {
  startWith(dailyStartAtOne);
  runMinutes(3);
  EXPECT_FALSE(charging()) << "the program holds the charge until 01:00";
  requestChargeNow(lk());
  runUntil(at(15, 23, 0));
  EXPECT_GE(level(), 80.0);
  EXPECT_LE(level(), 81.0);
  EXPECT_FALSE(lk().sofortLaden) << "used up at the limit";
  EXPECT_EQ(lk().ladeProgrammArt, LadeProgrammArt::Beginnen_am);
  EXPECT_TRUE(lk().wiederholungLadeprogramm);
  EXPECT_EQ(lk().ladenDatumZeit, at(16, 1, 0));

  // The program still has its night: the next evening's plug-in waits for 01:00.
  runUntil(at(16, 18, 0));
  comeHomeAt(50);
  runUntil(at(17, 0, 50));
  EXPECT_LT(level(), 60.0);
  runUntil(at(17, 6, 0));
  EXPECT_GE(level(), 80.0);
}

// With "start always" on, a stop holds until the owner starts again, not two minutes.
TEST_F(NightScenario, WithStartAlwaysAStopHoldsUntilTheOwnerStartsAgain) {
  startWith([](AutoProfile& p) { p.config.ladestartImmerAktiv = true; });
  runMinutes(2);
  ASSERT_TRUE(charging());
  requestChargeStop(lk());
  runMinutes(3 * 60);
  EXPECT_FALSE(charging());
  EXPECT_LT(level(), 52.0);
  EXPECT_TRUE(commands("resume").empty());
  EXPECT_TRUE(lk().stop);

  requestChargeNow(lk());
  runMinutes(5);
  EXPECT_TRUE(charging());
  EXPECT_EQ(commands("resume").size(), 1u);
}

// Unplugging ends a held stop as well.
TEST_F(NightScenario, WithStartAlwaysUnpluggingEndsAStop) {
  startWith([](AutoProfile& p) { p.config.ladestartImmerAktiv = true; });
  runMinutes(2);
  requestChargeStop(lk());
  runMinutes(30);
  cloud->setPlugged(kNightVin, false);
  runMinutes(40);  // a regular read sees the car unplugged
  EXPECT_FALSE(lk().stop);
}

// One read early in a window, a quiet spell, then a trigger in every minute: no 720 seconds
// ever hold more than five reads, wherever they start.
TEST_F(NightScenario, NoSevenHundredTwentySecondsHoldMoreThanFiveReads) {
  startWith([](AutoProfile& p) { p.config.zyklus = 60; });
  lk().klimaSofortStarten = true;
  runMinutes(1);
  runMinutes(7);
  for (int minute = 0; minute < 30; ++minute) {
    lk().klimaSofortStarten = true;
    runMinutes(1);
  }
  EXPECT_LE(maxContactsIn720s(), 5);
  EXPECT_GE(contacts().size(), 10u) << "the budget still allows reads as the window slides";
}

// With the budget spent, the owner's stop still goes out at the next pass.
TEST_F(NightScenario, ASpentReadBudgetNeverHoldsBackAStop) {
  startWith([](AutoProfile& p) { p.config.zyklus = 60; });
  for (int minute = 0; minute < 5; ++minute) {
    lk().klimaSofortStarten = true;
    runMinutes(1);
  }
  ASSERT_EQ(contacts().size(), 5u);
  ASSERT_TRUE(charging());
  requestChargeStop(lk());
  runMinutes(1);
  EXPECT_EQ(commands("pause").size(), 1u);
  EXPECT_FALSE(charging());
  EXPECT_EQ(contacts().size(), 5u) << "sent on the readings at hand, without a read";
}

// A negative remaining time is no estimate: a finish-by program at low power does not wait
// for the margin before its time and still ends full.
TEST_F(NightScenario, ANegativeRemainingTimeIsNoEstimate) {
  cloud->setChargePower(kNightVin, 2.3);
  cloud->setReportedRemainingTime(kNightVin, -5);
  startWith([](AutoProfile& p) {
    p.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
    p.ladeKlimaKonfig.ladenDatumZeit = at(16, 7, 0);
  });
  runUntil(at(16, 7, 0));
  EXPECT_GE(level(), 80.0);
}

}  // namespace
}  // namespace voltaro
