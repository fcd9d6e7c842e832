#pragma once

// The program's minute cycle on virtual time against the simulated cloud: the real start-up,
// repository, cloud client and automation, with one signed-up car that the test configures.
// A night plays in seconds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "sim/car_cloud.h"
#include "tests/support/sim_car_fixture.h"

namespace voltaro::testing {

constexpr const char* kNightVin = "VF1NIGHT000000001";

class CycleTest : public testing::SimCloudTest {
 protected:
  CycleTest() : SimCloudTest(DateTime::fromLocal(2026, 12, 15, 20, 0, 30), kNightVin) {}

  void TearDown() override {
    scheduler.reset();
    SimCloudTest::TearDown();
  }

  // Stores the car as a signed-up user left it, starts the program and the cycle (role PC).
  void startWith(const std::function<void(AutoProfile&)>& configure = {}) {
    auto p = signedUpProfile(kNightVin);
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
    for (const auto& c : cloud->commands(kNightVin)) {
      if (c.action == action) out.push_back(c);
    }
    return out;
  }

  std::unique_ptr<MinuteScheduler> scheduler;
};

}  // namespace voltaro::testing
