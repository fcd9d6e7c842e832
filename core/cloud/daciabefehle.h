#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/records/autoprofile.h"
#include "core/storage/auto_profile_saver.h"
#include "core/support/http.h"

namespace voltaro {

// The vehicle API for one car: four status reads and the two commands (charge pause/resume,
// used as charge stop and start; climate start). Every outcome is written to the car's log;
// nothing is sent while the car's cloud contact is off.
class DaciaBefehle {
 public:
  static constexpr const char* kPauseBody =
      R"({"data":{"type":"ChargePauseResume","attributes":{"action":"pause"}}})";
  static constexpr const char* kResumeBody =
      R"({"data":{"type":"ChargePauseResume","attributes":{"action":"resume"}}})";
  static constexpr const char* kKlimaStartBody =
      R"({"data":{"type":"HvacStart","attributes":{"action":"start","targetTemperature":"21"}}})";

  DaciaBefehle(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver);

  // root/commerce/v1/accounts/{account}/kamereon/{kcm|kca}/.../{vin}/{endpoint}?country=..
  std::string befehlsUrl(const std::string& version, const std::string& endpoint) const;
  http::Headers header() const;

  // The reads answer the record, or nothing after a logged failure; they store nothing.
  QCoro::Task<std::optional<BatteryStatus>> holeBattery();
  QCoro::Task<std::optional<Cockpit>> holeCokpit();
  QCoro::Task<std::optional<Location>> holeLocation();
  QCoro::Task<std::optional<HvacStatus>> holeKlima();

  // "start" sends resume, "stop" sends pause. The answer body, or nothing. A transport
  // failure of the command reaches the caller.
  QCoro::Task<std::optional<std::string>> ladenStart(std::string action);
  QCoro::Task<std::optional<std::string>> klimaStart();

 private:
  template <class R>
  QCoro::Task<std::optional<R>> getDaten(std::string version, std::string endpoint);
  template <class R>
  QCoro::Task<std::optional<R>> holeRecord(std::string endpoint, const char* what);
  // Sends the command named `befehl` ("Laden stop", "KlimaStart"); nothing while contact with
  // the cloud is off. A transport failure is logged in the car's log and reaches the caller.
  QCoro::Task<std::optional<http::Response>> sendeBefehl(std::string befehl, std::string endpoint,
                                                         std::string body);
  void log(const std::string& text) { profile_->logging.insertElement(text); }

  std::shared_ptr<AutoProfile> profile_;
  AutoProfileSaver& saver_;
  std::string kamereonRootUrl_;
  std::string kamereonApiKey_;
};

}  // namespace voltaro
