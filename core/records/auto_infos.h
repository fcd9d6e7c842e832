#pragma once

#include <optional>
#include <string>

#include "core/records/json_form.h"

namespace voltaro {

// The records of the car's last status. Their readers also decode the car cloud's answers:
// the cloud's attribute names are the JSON keys.

// "battery-status"
struct BatteryStatus : JsonRecord<BatteryStatus> {
  DateTime timestamp;
  int batteryLevel = 0;           // state of charge in percent
  int batteryAutonomy = 0;        // range in km
  int plugStatus = 0;             // 0 unplugged, >= 1 plugged, 3 undetermined, -1 error
  double chargingStatus = 0.0;    // above 0 while charging
  int chargingRemainingTime = 0;  // minutes until full

  static BatteryStatus create();

  static auto fields() {
    using R = BatteryStatus;
    return std::make_tuple(
        field("timestamp", &R::timestamp), field("batteryLevel", &R::batteryLevel),
        field("batteryAutonomy", &R::batteryAutonomy), field("plugStatus", &R::plugStatus),
        field("chargingStatus", &R::chargingStatus),
        field("chargingRemainingTime", &R::chargingRemainingTime));
  }
};

// "cockpit"
struct Cockpit : JsonRecord<Cockpit> {
  int totalMileage = 0;  // km; a fractional value from the cloud is truncated

  static Cockpit create() { return {}; }

  static auto fields() { return std::make_tuple(field("totalMileage", &Cockpit::totalMileage)); }
};

// "location"
struct Location : JsonRecord<Location> {
  double gpsLongitude = 0.0;
  double gpsLatitude = 0.0;
  DateTime lastUpdateTime;
  std::optional<std::string> gpsDirection = "-";  // a missing key or null stays null

  static Location create();

  static auto fields() {
    using R = Location;
    return std::make_tuple(
        field("gpsLongitude", &R::gpsLongitude), field("gpsLatitude", &R::gpsLatitude),
        field("lastUpdateTime", &R::lastUpdateTime), field("gpsDirection", &R::gpsDirection));
  }
};

// "hvac-status"
struct HvacStatus : JsonRecord<HvacStatus> {
  std::string hvacStatus = "off";  // "on" while the climate runs
  DateTime lastUpdateTime;

  static HvacStatus create();

  static auto fields() {
    return std::make_tuple(field("hvacStatus", &HvacStatus::hvacStatus),
                           field("lastUpdateTime", &HvacStatus::lastUpdateTime));
  }
};

struct AutoInfos : JsonRecord<AutoInfos> {
  BatteryStatus batteryStatus;
  Cockpit cockpit;
  Location location;
  HvacStatus hvacStatus;

  static AutoInfos create();

  static auto fields() {
    using R = AutoInfos;
    return std::make_tuple(field("batteryStatus", &R::batteryStatus), field("cockpit", &R::cockpit),
                           field("location", &R::location), field("hvacStatus", &R::hvacStatus));
  }
};

}  // namespace voltaro
