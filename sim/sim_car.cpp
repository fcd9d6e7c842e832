/*
 * Implements the simulated car: advanceTo moves the battery and the climate forward on the shared
 * clock, commands and setters change the car's state directly, and the four attribute builders
 * turn that state into the JSON objects of the vehicle API reads. The level and the climate state
 * are only current after advanceTo(now), so a caller advances the car before it reads or builds
 * attributes. The two ISO formatters write the times those builders report.
 */
#include "sim/sim_car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace voltaro::sim {

namespace {
// Converts the microsecond gap between two clock readings into hours for the kW × h charge sum.
constexpr double kMicrosPerHour = 3600.0 * DateTime::kMicrosPerSecond;
}  // namespace

std::string isoUtcSeconds(DateTime t) {
  const auto f = t.toUtc().fields();
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                static_cast<long long>(f.year), f.month, f.day, f.hour, f.minute, f.second);
  return text;
}

// Shifts the instant by the offset and formats the shifted fields, then appends the offset's sign
// and hh:mm; -90 minutes gives a "-01:30" suffix.
std::string isoOffsetSeconds(DateTime t, int offsetMinutes) {
  const auto f =
      DateTime(t.microsSinceEpoch() + offsetMinutes * DateTime::kMicrosPerMinute, true).fields();
  const int offset = std::abs(offsetMinutes);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                static_cast<long long>(f.year), f.month, f.day, f.hour, f.minute, f.second,
                offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

SimCar::SimCar(std::string vin, double levelPercent, bool plugged, DateTime now)
    : vin_(std::move(vin)),
      level_(std::clamp(levelPercent, 0.0, 100.0)),
      plugged_(plugged),
      advancedTo_(now),
      positionTime_(now),
      hvacChanged_(now) {}

void SimCar::advanceTo(DateTime now) {
  // A backward or unchanged clock charges nothing, but advancedTo_ still moves to `now`, so the
  // next forward step is measured from there. For example, 30 minutes at 7.4 kW adds 7.4 / 26.8 ×
  // 100 × 0.5 ≈ 13.8 %, capped at 100.
  if (now.isAfter(advancedTo_) && charging()) {
    const double hours =
        static_cast<double>(now.microsSinceEpoch() - advancedTo_.microsSinceEpoch()) /
        kMicrosPerHour;
    level_ = std::min(100.0, level_ + powerKw_ / kCapacityKwh * 100.0 * hours);
  }
  advancedTo_ = now;
  // The run ends once `now` reaches its end time; the change time is that end time rather than
  // `now`, so hvacAttributes reports when the climate actually stopped.
  if (climateOn_ && !now.isBefore(climateUntil_)) {
    climateOn_ = false;
    hvacChanged_ = climateUntil_;
  }
}

bool SimCar::charging() const {
  return plugged_ && !paused_ && level_ < 100.0 && powerKw_ > 0.0;
}

// Like the car, a plugged-in car estimates the time to full also while its charge is paused.
int SimCar::remainingMinutes() const {
  if (!plugged_ || level_ >= 100.0 || powerKw_ <= 0.0) return 0;
  const double kwhMissing = (100.0 - level_) / 100.0 * kCapacityKwh;
  // At 50 %, 13.4 kWh are missing; 13.4 / 7.4 × 60 ≈ 108.6, rounded up to 109 minutes.
  return static_cast<int>(std::ceil(kwhMissing / powerKw_ * 60.0));
}

int SimCar::reportedPlugStatus() const {
  return forcedPlugStatus_.value_or(plugged_ ? 1 : 0);
}

void SimCar::pause() {
  if (plugged_) paused_ = true;
}

void SimCar::resume() {
  if (plugged_) paused_ = false;
}

void SimCar::startClimate(DateTime now) {
  climateOn_ = true;
  // The run length in minutes is converted to whole seconds for addSeconds.
  climateUntil_ =
      now.addSeconds(std::chrono::duration_cast<std::chrono::seconds>(climateRun_).count());
  hvacChanged_ = now;
}

void SimCar::setLevel(double percent) {
  level_ = std::clamp(percent, 0.0, 100.0);
}

void SimCar::setPlugged(bool plugged) {
  // Plugging in or unplugging drops a pause, so a freshly plugged car charges at once.
  if (plugged != plugged_) paused_ = false;
  plugged_ = plugged;
}

void SimCar::setPosition(double latitude, double longitude, std::optional<std::string> direction,
                         DateTime now) {
  latitude_ = latitude;
  longitude_ = longitude;
  direction_ = std::move(direction);
  positionTime_ = now;
}

// As the vehicle API answers: the time with the car's own offset, the capacity and the
// temperature besides, and no remaining time when the car has no estimate.
Json SimCar::batteryAttributes(DateTime now) const {
  Json a = Json::object();
  a["timestamp"] = isoOffsetSeconds(now, kTimestampOffsetMinutes);
  // The level is truncated, so 99.9 % reads 99; the full-gauge override applies only while energy
  // flows.
  a["batteryLevel"] = charging() && reportsFullWhileCharging_ ? 100 : static_cast<int>(level_);
  a["batteryTemperature"] = 20;
  // The autonomy is derived from the level and truncated: 50 % gives 120.
  a["batteryAutonomy"] = static_cast<int>(level_ * 2.4);
  a["batteryCapacity"] = 0;
  a["plugStatus"] = reportedPlugStatus();
  a["chargingStatus"] = charging() ? 1.0 : 0.0;
  if (forcedRemaining_) {
    a["chargingRemainingTime"] = *forcedRemaining_;
  } else if (const int remaining = remainingMinutes(); remaining > 0) {
    a["chargingRemainingTime"] = remaining;
  }
  return a;
}

Json SimCar::cockpitAttributes() const {
  Json a = Json::object();
  a["totalMileage"] = mileageKm_;
  return a;
}

Json SimCar::locationAttributes() const {
  Json a = Json::object();
  a["gpsLatitude"] = latitude_;
  a["gpsLongitude"] = longitude_;
  a["lastUpdateTime"] = isoUtcSeconds(positionTime_);
  // A car without a direction reports JSON null rather than leaving the key out.
  a["gpsDirection"] = direction_ ? Json(*direction_) : Json(nullptr);
  return a;
}

Json SimCar::hvacAttributes() const {
  Json a = Json::object();
  a["hvacStatus"] = climateOn_ ? "on" : "off";
  a["lastUpdateTime"] = isoUtcSeconds(hvacChanged_);
  return a;
}

}  // namespace voltaro::sim
