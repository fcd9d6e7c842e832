// The minute cycle end to end: the real start-up, repository, cloud client and automation
// against the simulated car cloud, on virtual time (a night plays in seconds).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/automation/sequenzmanager.h"
#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/support/sim_car_fixture.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

constexpr const char* kVin = "VF1NIGHT000000001";

class CycleTest : public testing::SimCloudTest {
 protected:
  CycleTest() : SimCloudTest(DateTime::fromLocal(2026, 12, 15, 20, 0, 30), kVin) {}

  void TearDown() override {
    scheduler.reset();
    SimCloudTest::TearDown();
  }

  // Stores the car as a signed-up user left it, starts the program and the cycle (role PC).
  void startWith(const std::function<void(AutoProfile&)>& configure = {}) {
    auto p = signedUpProfile(kVin);
    if (configure) configure(*p);
    blockOn(dir.database().saveAutoProfile(p));
    blockOn(AppInitializerService::startUp(dir.core()));
    globals().client = Programmart::PC;
    scheduler = std::make_unique<MinuteScheduler>(
        passForEveryCar(dir.core().sequenzManager(), globals().autoProfiles));
    cloud->clearRequests();
  }
  std::shared_ptr<AutoProfile> car() const { return globals().autoProfiles.front(); }

  // Lets `minutes` minutes pass, each with its tick.
  void runMinutes(int minutes) {
    for (int i = 0; i < minutes; ++i) {
      clock_->advanceMinutes(1);
      scheduler->fire();
      blockOn(scheduler->idle());
    }
  }

  std::vector<DateTime> contacts() const { return cloud->batteryReadTimes(); }
  int maxContactsIn720s() const { return sim::mostWithin(contacts(), 720); }
  std::vector<sim::ReceivedCommand> commands(const std::string& action) const {
    std::vector<sim::ReceivedCommand> out;
    for (const auto& c : cloud->commands(kVin)) {
      if (c.action == action) out.push_back(c);
    }
    return out;
  }

  std::unique_ptr<MinuteScheduler> scheduler;
};

// One night's charge from 50 % at a given power, run in a fresh fixture each.
class OvernightTest : public CycleTest, public ::testing::WithParamInterface<double> {};

TEST_P(OvernightTest, ChargeStopsNoMoreThanOnePointAboveTheLimit) {
  cloud->setChargePower(kVin, GetParam());
  startWith();
  runMinutes(14 * 60);
  const auto state = cloud->car(kVin);
  EXPECT_FALSE(state.charging);
  EXPECT_GE(state.batteryLevel, 80.0);
  EXPECT_LE(state.batteryLevel, 81.0);
  EXPECT_LE(maxContactsIn720s(), 5);
}

INSTANTIATE_TEST_SUITE_P(ChargePowers, OvernightTest, ::testing::Values(7.4, 2.3));

TEST_F(CycleTest, FinishByProgramEndsChargingWithinItsMargin) {
  const DateTime programTime = DateTime::fromLocal(2026, 12, 16, 7, 0);
  startWith([&](AutoProfile& p) {
    p.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
    p.ladeKlimaKonfig.ladenDatumZeit = programTime;
  });
  runMinutes(12 * 60);
  const auto pauses = commands("pause");
  ASSERT_FALSE(pauses.empty());
  const DateTime stopped = pauses.back().at;
  EXPECT_FALSE(stopped.isBefore(programTime.addMinutes(-60))) << stopped.toIso();
  EXPECT_FALSE(stopped.isAfter(programTime)) << stopped.toIso();
  EXPECT_GE(cloud->car(kVin).batteryLevel, 80.0);
}

TEST_F(CycleTest, ClimateStartsThreeTimesTwelveMinutesApart) {
  cloud->setPlugged(kVin, false);
  startWith([](AutoProfile& p) { p.ladeKlimaKonfig.anzahlKlimaAufrufe = 3; });
  car()->ladeKlimaKonfig.klimaSofortStarten = true;
  runMinutes(40);
  const auto starts = commands("hvac-start");
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1].at.minutesSince(starts[0].at), 12);
  EXPECT_EQ(starts[2].at.minutesSince(starts[1].at), 12);
}

TEST_F(CycleTest, EveryTriggerFiringStillKeepsFiveContactsPer720Seconds) {
  startWith([](AutoProfile& p) { p.config.zyklus = 1; });
  for (int minute = 0; minute < 60; ++minute) {
    car()->ladeKlimaKonfig.buttonHoleAutoDaten = true;
    car()->ladeKlimaKonfig.klimaSofortStarten = true;
    runMinutes(1);
  }
  EXPECT_EQ(maxContactsIn720s(), 5);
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
    return t.isAfter(sent) && !t.isAfter(sent.addMinutes(2));
  });
  EXPECT_EQ(after, 2) << "one pass for the counted command, one for the check";
}

TEST_F(CycleTest, RestartAfterLongPauseStartsWithFreshWorkingState) {
  startWith();
  auto& a = car()->arbeitsdaten;
  a.befehlLadenStopp = 2;
  a.anzahlAbfragen = 5;
  a.letztesSpeichern = clock::now().addMinutes(-(20 + 21));
  runMinutes(1);
  EXPECT_EQ(car()->arbeitsdaten.befehlLadenStopp, 0);
  EXPECT_LE(car()->arbeitsdaten.anzahlAbfragen, 1);
}

TEST_F(CycleTest, ExternalRequestsWaitUntilAllowed) {
  cloud->setPlugged(kVin, false);
  startWith();
  car()->extern_.ladenStart = true;
  car()->extern_.ladenStop = true;
  runMinutes(2);
  EXPECT_TRUE(car()->extern_.ladenStart);
  EXPECT_TRUE(car()->extern_.ladenStop);
  EXPECT_EQ(car()->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Kein_Programm);

  car()->ladeKlimaKonfig.externErlaubt = true;
  runMinutes(1);
  EXPECT_FALSE(car()->extern_.ladenStart);
  EXPECT_TRUE(car()->extern_.ladenStop) << "the stop waits for a later pass";
  EXPECT_EQ(car()->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Beginnen_am);
  runMinutes(1);
  EXPECT_FALSE(car()->extern_.ladenStop);
}

TEST_F(CycleTest, NetworkFailureOfACommandSkipsTheRestOfThatMinuteOnly) {
  startWith();
  auto second = AutoProfile::createShared();
  second->id = "SECOND";
  globals().autoProfiles.push_back(second);
  runMinutes(1);
  const DateTime secondSaved = second->arbeitsdaten.letztesSpeichern;

  car()->ladeKlimaKonfig.stop = true;
  cloud->setFault(sim::Route::ChargePauseResume, sim::Fault::stall().times(1));
  runMinutes(1);  // the stop stalls until the transfer timeout: the minute's run ends early
  EXPECT_EQ(second->arbeitsdaten.letztesSpeichern, secondSaved) << "second car skipped";
  EXPECT_FALSE(scheduler->busy());

  cloud->clearFaults();
  runMinutes(1);
  EXPECT_GT(second->arbeitsdaten.letztesSpeichern, secondSaved) << "next minute runs normally";
}

}  // namespace
}  // namespace voltaro
