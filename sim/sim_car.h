#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/records/json_form.h"
#include "core/support/datetime.h"

namespace voltaro::sim {

// One simulated car: a battery that charges on the shared clock, the charge plug, a climate
// that runs for a while after a start, the odometer and the parking position. Not thread-safe
// (CarCloud guards it). Members that depend on time expect advanceTo(now) to have run first.
class SimCar {
 public:
  static constexpr double kCapacityKwh = 26.8;
  static constexpr double kDefaultPowerKw = 7.4;
  static constexpr std::chrono::minutes kDefaultClimateRun{15};
  // The offset the battery's time stamp is written with, as the car writes it.
  static constexpr int kTimestampOffsetMinutes = 60;

  SimCar(std::string vin, double levelPercent, bool plugged, DateTime now);

  // Charges the battery for the time since the last call (nothing when the clock went back)
  // and ends a climate run whose time is up.
  void advanceTo(DateTime now);

  const std::string& vin() const { return vin_; }
  double level() const { return level_; }
  bool plugged() const { return plugged_; }
  bool paused() const { return paused_; }
  double powerKw() const { return powerKw_; }
  double mileageKm() const { return mileageKm_; }
  double latitude() const { return latitude_; }
  double longitude() const { return longitude_; }
  const std::optional<std::string>& direction() const { return direction_; }
  bool climateOn() const { return climateOn_; }

  // Energy flows while plugged in, not paused, below 100 % and with some power.
  bool charging() const;
  // Whole minutes (rounded up) until 100 % at the present power; 0 while not charging.
  int remainingMinutes() const;
  // The plug code the car reports: 1 plugged, 0 not, unless a code was forced.
  int reportedPlugStatus() const;

  // Commands as the car executes them.
  void pause();
  void resume();  // only while plugged in; otherwise the car ignores it
  void startClimate(DateTime now);

  void setLevel(double percent);
  void setPlugged(bool plugged);  // plugging in starts a charge
  void setReportedPlugStatus(std::optional<int> code) { forcedPlugStatus_ = code; }
  // A remaining time the car reports instead of its estimate (a glitch such as -1).
  void setReportedRemainingTime(std::optional<int> minutes) { forcedRemaining_ = minutes; }
  // A car whose gauge reads 100 % while it charges, whatever its real level.
  void setReportsFullWhileCharging(bool on) { reportsFullWhileCharging_ = on; }
  void setPowerKw(double kw) { powerKw_ = kw; }
  void setMileageKm(double km) { mileageKm_ = km; }
  void setPosition(double latitude, double longitude, std::optional<std::string> direction,
                   DateTime now);
  void setClimateRun(std::chrono::minutes run) { climateRun_ = run; }

  // The "attributes" objects of the vehicle API's four reads.
  Json batteryAttributes(DateTime now) const;
  Json cockpitAttributes() const;
  Json locationAttributes() const;
  Json hvacAttributes() const;

 private:
  std::string vin_;
  double level_;
  bool plugged_;
  bool paused_ = false;
  std::optional<int> forcedPlugStatus_;
  std::optional<int> forcedRemaining_;
  bool reportsFullWhileCharging_ = false;
  double powerKw_ = kDefaultPowerKw;
  DateTime advancedTo_;

  double mileageKm_ = 12345.6;
  double latitude_ = 52.5163;
  double longitude_ = 13.3777;
  std::optional<std::string> direction_;
  DateTime positionTime_;

  std::chrono::minutes climateRun_ = kDefaultClimateRun;
  bool climateOn_ = false;
  DateTime climateUntil_;
  DateTime hvacChanged_;
};

// ISO 8601 in UTC with whole seconds, as the vehicle API writes its times: 2026-12-16T04:00:00Z.
std::string isoUtcSeconds(DateTime t);
// The same instant as wall-clock time at `offsetMinutes` from UTC: 2026-12-16T05:00:00+01:00.
std::string isoOffsetSeconds(DateTime t, int offsetMinutes);

}  // namespace voltaro::sim
