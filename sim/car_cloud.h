#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/support/datetime.h"
#include "core/support/settings.h"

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
};

// A misbehaviour of the cloud for one route, for the next few requests or until cleared.
struct Fault {
  enum class Kind {
    HttpStatus,        // the status code with an HTML page whose <h1> is the reason phrase
    NotJson,           // 200 with a body that is not JSON
    MissingAttribute,  // the normal answer without one attribute
    Stall,             // waits before giving the normal answer
  };

  Kind kind = Kind::HttpStatus;
  int status = 503;
  // The key taken out of data.attributes (or, for answers without them, of the top level).
  std::string attribute;
  // Real seconds a stall lasts; zero stalls until the fault is cleared or the server stops.
  std::chrono::seconds stallFor{0};
  // Requests still affected; none means until cleared.
  std::optional<int> remaining;
  // Only requests whose path starts with this (e.g. "/lb" for login host 1); empty: all.
  std::string pathPrefix;

  static Fault httpStatus(int status);
  static Fault notJson();
  static Fault missingAttribute(std::string attribute);
  static Fault stall(std::chrono::seconds seconds = std::chrono::seconds(0));

  Fault times(int requests) const;
  Fault under(std::string prefix) const;
};

// The largest number of `times` (in order) that fall into any window of `seconds`.
int mostWithin(const std::vector<DateTime>& times, int seconds);

// The text of an HTTP status code ("Service Unavailable" for 503).
std::string reasonPhrase(int status);

// One request as it arrived, for tests that check what the client sent.
struct LoggedRequest {
  DateTime at;
  std::string method;
  std::string target;  // path with query, as sent (still percent-encoded)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first value of a header, compared case-insensitively; empty when absent.
  std::string header(std::string_view name) const;
};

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
// demand. Serves plain HTTP on 127.0.0.1 from its own threads; every member may be called from
// another thread while it serves. Time is the shared clock (voltaro::clock), read on every
// request and accessor call: install a manual clock before constructing and remove it after
// destroying, and a test plays a whole night in a second.
class CarCloud {
 public:
  static constexpr const char* kHost = "127.0.0.1";

  // Listens on `port`, or on a free one when it is 0; throws std::runtime_error when it cannot.
  explicit CarCloud(int port = 0);
  ~CarCloud();  // releases stalled requests and stops serving
  CarCloud(const CarCloud&) = delete;
  CarCloud& operator=(const CarCloud&) = delete;

  int port() const;
  std::string baseUrl() const;  // "http://127.0.0.1:PORT"

  // The program's settings with every address and key pointing here.
  ServiceSettings settings() const;
  // Writes the settings that point Voltaro here as a JSON settings file; written to a
  // temporary name first, so whoever waits for the file never reads half of it.
  void writeSettingsFile(const std::string& path) const;
  static std::string identityApiKey(const std::string& country);
  static std::string vehicleApiKey();

  // Accounts and cars. Each login (e-mail) has one person with one vehicle-API account.
  struct Account {
    std::string email;
    std::string personId;
    std::string accountId;
  };
  Account addAccount(const std::string& email, const std::string& password);
  void addCar(const std::string& email, const std::string& vin, double levelPercent = 50.0,
              bool plugged = false);

  // The car now; the setters act now. An unknown VIN throws std::out_of_range.
  CarState car(const std::string& vin) const;
  void setBatteryLevel(const std::string& vin, double percent);
  void setPlugged(const std::string& vin, bool plugged);
  void setReportedPlugStatus(const std::string& vin, std::optional<int> code);  // 3, -1, ...
  void setChargePower(const std::string& vin, double kw);
  void setMileage(const std::string& vin, double km);
  void setPosition(const std::string& vin, double latitude, double longitude,
                   std::optional<std::string> direction = std::nullopt);
  void setClimateRun(const std::string& vin, std::chrono::minutes run);
  std::vector<ReceivedCommand> commands(const std::string& vin) const;

  // Faults replace the route's previous one; changing or clearing a route's fault releases
  // requests stalled on it.
  void setFault(Route route, Fault fault);
  void clearFault(Route route);
  void clearFaults();

  // Stops listening (connections are refused; stalled requests are released with a 503) and
  // listens again on the same port.
  void refuseConnections();
  void acceptConnections();
  bool listening() const;

  std::vector<LoggedRequest> requests() const;
  // When the cars' batteries were read: one read per contact of a fetching pass.
  std::vector<DateTime> batteryReadTimes() const;
  void clearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voltaro::sim
