#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/datetime.h"
#include "core/support/settings.h"
#include "sim/sim_server.h"

namespace voltaro::sim {

// The requests the simulated cloud tells apart; faults are set per route.
enum class Route {
  Login,          // identity service: accounts.login (on both login hosts)
  GetJwt,         // identity service: accounts.getJWT
  Persons,        // vehicle API: the person's accounts
  BatteryStatus,  // reads
  Cockpit,
  Location,
  HvacStatus,
  ChargePauseResume,  // commands
  HvacStart,
  Tile,  // map tiles for the map screen: GET /tiles/{z}/{x}/{y}.png
};

// The largest number of `times` (in order) that fall into any window of `seconds`.
int mostWithin(const std::vector<DateTime>& times, int seconds);

// A command the car received: "pause", "resume" or "hvac-start".
struct ReceivedCommand {
  DateTime at;
  std::string action;
  std::string targetTemperature;  // for "hvac-start", as sent
};

// A snapshot of one car, taken at the shared clock's "now".
struct CarState {
  std::string vin;
  double batteryLevel = 0.0;  // percent, with its fraction
  bool plugged = false;
  bool paused = false;
  bool charging = false;
  double chargePowerKw = 0.0;
  int reportedPlugStatus = 0;
  int remainingMinutes = 0;
  double mileageKm = 0.0;
  double latitude = 0.0;
  double longitude = 0.0;
  std::optional<std::string> direction;
  bool climateOn = false;
};

// The car maker's cloud in memory: the identity service on two login hosts ("/lb" and
// "/accounts"), the vehicle API under "/kamereon", accounts with their cars, and faults on
// demand; every member may be called from another thread while it serves. Time is the shared
// clock (voltaro::clock), read on every request and accessor call: install a manual clock
// before constructing and remove it after destroying, and a test plays a whole night in a
// second. A MissingAttribute fault takes its key out of data.attributes (or, for answers
// without them, out of the top level). It also serves plain generated map tiles under
// "/tiles", so the map screen works without leaving the machine.
class CarCloud : public SimServer {
 public:
  // Listens on `port`, or on a free one when it is 0; throws std::runtime_error when it cannot.
  explicit CarCloud(int port = 0);
  ~CarCloud() override;

  // The program's settings with every address and key pointing here, the tile server too.
  ServiceSettings settings() const;
  // Writes the settings that point Voltaro here as a JSON settings file; written to a
  // temporary name first, so whoever waits for the file never reads half of it.
  void writeSettingsFile(const std::string& path) const;
  static std::string identityApiKey(const std::string& country);
  static std::string vehicleApiKey();

  // Accounts and cars. Each login (e-mail) has one person with one vehicle-API account in a
  // country. The identity service takes only the key of the account's country (that of "DE"
  // for a country without a key of its own) and answers any other one as an unknown key; the
  // vehicle API takes only the account's country (in any case) as its country parameter.
  struct Account {
    std::string email;
    std::string personId;
    std::string accountId;
  };
  Account addAccount(const std::string& email, const std::string& password,
                     const std::string& country = "DE");
  void addCar(const std::string& email, const std::string& vin, double levelPercent = 50.0,
              bool plugged = false);

  // The car now; the setters act now. An unknown VIN throws std::out_of_range.
  CarState car(const std::string& vin) const;
  void setBatteryLevel(const std::string& vin, double percent);
  void setPlugged(const std::string& vin, bool plugged);
  void setReportedPlugStatus(const std::string& vin, std::optional<int> code);  // 3, -1, ...
  void setReportedRemainingTime(const std::string& vin, std::optional<int> minutes);
  void setReportsFullWhileCharging(const std::string& vin, bool on);
  void setChargePower(const std::string& vin, double kw);
  void setMileage(const std::string& vin, double km);
  void setPosition(const std::string& vin, double latitude, double longitude,
                   std::optional<std::string> direction = std::nullopt);
  void setClimateRun(const std::string& vin, std::chrono::minutes run);
  std::vector<ReceivedCommand> commands(const std::string& vin) const;

  // A fault replaces the route's previous one; changing or clearing it releases the requests
  // stalled on it.
  void setFault(Route route, Fault fault);
  void setFaultForAll(Fault fault);
  void clearFault(Route route);

  // When the cars' batteries were read: one read per contact of a fetching pass.
  std::vector<DateTime> batteryReadTimes() const;

 private:
  Routed route(const httplib::Request& req) override;
  void dropAttribute(Json& body, const std::string& attribute) const override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voltaro::sim
