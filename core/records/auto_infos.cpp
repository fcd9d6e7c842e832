/*
 * Factories for the status records that stamp each record's time with the current clock; the
 * combined record takes all three stamped parts and leaves the cockpit at its defaults.
 */
#include "core/records/auto_infos.h"

#include "core/support/clock.h"

namespace voltaro {

BatteryStatus BatteryStatus::create() {
  BatteryStatus r;
  r.timestamp = clock::now();
  return r;
}

Location Location::create() {
  Location r;
  r.lastUpdateTime = clock::now();
  return r;
}

HvacStatus HvacStatus::create() {
  HvacStatus r;
  r.lastUpdateTime = clock::now();
  return r;
}

AutoInfos AutoInfos::create() {
  AutoInfos r;
  r.batteryStatus = BatteryStatus::create();
  r.location = Location::create();
  r.hvacStatus = HvacStatus::create();
  return r;
}

}  // namespace voltaro
