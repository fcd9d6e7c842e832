// The car's cloud misbehaving while the charge nears its limit: each fault kind at each step of
// a fetching pass and of the charge stop leaves its line in the car's log and a loadable
// profile, and once the fault is gone the next passes stop the charge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/cycle_fixture.h"

namespace voltaro {
namespace {

using testing::kNightVin;

struct FaultAtStep {
  const char* name;
  sim::Route route;
  sim::Fault fault;
  const char* logged;  // a part of the line the fault leaves in the car's log
};

class FaultMatrix : public testing::CycleTest, public ::testing::WithParamInterface<FaultAtStep> {
 protected:
  bool logged(const std::string& part) const {
    const auto& lines = car()->logging.verbindungen;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_P(FaultMatrix, TheLogSaysWhatFailedAndTheChargeStillStops) {
  cloud->setBatteryLevel(kNightVin, 77);
  startWith([](AutoProfile& p) { p.config.logGenau = true; });
  runMinutes(2);
  cloud->setFault(GetParam().route, GetParam().fault);
  runMinutes(12);  // the limit comes while the cloud misbehaves
  EXPECT_TRUE(logged(GetParam().logged)) << "expected a line with: " << GetParam().logged;
  EXPECT_TRUE(blockOn(dir.database().loadAutoProfile(kNightVin)).has_value());

  cloud->clearFault(GetParam().route);
  const DateTime cleared = clock::now();
  runMinutes(15);
  EXPECT_FALSE(cloud->car(kNightVin).charging);
  const auto pauses = commands("pause");
  ASSERT_FALSE(pauses.empty());
  EXPECT_FALSE(pauses.back().at.isAfter(cleared.addMinutes(15)));
  EXPECT_LE(maxContactsIn720s(), 5);
}

using sim::Fault;
using sim::Route;

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultMatrix,
    ::testing::Values(
        FaultAtStep{"Read429", Route::BatteryStatus, Fault::httpStatus(429), "HTTP 429"},
        FaultAtStep{"Read500", Route::BatteryStatus, Fault::httpStatus(500), "HTTP 500"},
        FaultAtStep{"Read503", Route::BatteryStatus, Fault::httpStatus(503), "HTTP 503"},
        FaultAtStep{"ReadNotJson", Route::BatteryStatus, Fault::notJson(), "Hole Daten Fehler"},
        FaultAtStep{"ReadWrongShape", Route::BatteryStatus, Fault::wrongShape(),
                    "Hole Daten Fehler"},
        FaultAtStep{"ReadMissingLevel", Route::BatteryStatus,
                    Fault::missingAttribute("batteryLevel"), "Hole Daten Fehler"},
        FaultAtStep{"ReadCut", Route::BatteryStatus, Fault::cutAfterHeaders(), "Netzwerkfehler"},
        FaultAtStep{"ReadRedirect", Route::BatteryStatus, Fault::redirect(), "Netzwerkfehler"},
        FaultAtStep{"Mileage503", Route::Cockpit, Fault::httpStatus(503), "Fehler"},
        FaultAtStep{"Position503", Route::Location, Fault::httpStatus(503), "Fehler"},
        FaultAtStep{"Climate503", Route::HvacStatus, Fault::httpStatus(503), "Fehler"},
        FaultAtStep{"Stop503", Route::ChargePauseResume, Fault::httpStatus(503),
                    "Laden stop Fehler"},
        FaultAtStep{"StopCut", Route::ChargePauseResume, Fault::cutAfterHeaders(),
                    "Laden stop Fehler: Netzwerkfehler"},
        FaultAtStep{"StopRedirect", Route::ChargePauseResume, Fault::redirect(),
                    "Laden stop Fehler: Netzwerkfehler"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace voltaro
