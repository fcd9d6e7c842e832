// The car selector finds a car by its VIN, since a reload replaces the profile objects.
#include <gtest/gtest.h>

#include "app/auto_profile_dropdown.h"
#include "core/globals.h"

namespace voltaro {
namespace {

std::shared_ptr<AutoProfile> carWithVin(const std::string& vin) {
  auto p = AutoProfile::createShared();
  p->daciaAnmeldedaten.vin = vin;
  return p;
}

TEST(AutoProfileDropdownTest, ACarIsFoundByItsVinAndTheFirstOfTwoWithTheSameVinWins) {
  globals() = Globals{};
  const auto first = carWithVin("1234");
  const auto second = carWithVin("1234");  // two new cars still carry the default VIN
  const auto other = carWithVin("VF1OTHER");
  globals().autoProfiles = {other, first, second};

  EXPECT_EQ(AutoProfileDropdown::getLiveProfileInstance(*carWithVin("1234")), first);
  EXPECT_EQ(AutoProfileDropdown::getLiveProfileInstance(*carWithVin("VF1OTHER")), other);
  EXPECT_EQ(AutoProfileDropdown::getLiveProfileInstance(*carWithVin("VF1GONE")), nullptr);
  globals() = Globals{};
}

}  // namespace
}  // namespace voltaro
