/*
 * Talks to the vehicle API for one car: builds each request's URL from the car's account, VIN and
 * country, reads status records and sends charge and climate commands. `getDaten` is the shared
 * read path: it checks the contact mode, GETs, parses with `readVehicleRecord` and turns every
 * failure into a log line and an empty result. `sendeBefehl` is the shared command path; unlike
 * reads, it passes transport failures on to the caller after logging them. The charge and climate
 * commands save the profile through the saver before sending and again after an accepted answer.
 */
#include "core/cloud/daciabefehle.h"

#include "core/cloud/cloud_parsers.h"
#include "core/cloud/dacia_login_service.h"
#include "core/support/clock.h"
#include "core/support/log_categories.h"
#include "core/support/settings.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

constexpr const char* kChargeEndpoint = "charge/pause-resume";

void console(const std::string& line) {
  qCInfo(lcCloud).noquote() << QString::fromStdString(line);
}

}  // namespace

DaciaBefehle::DaciaBefehle(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver)
    : profile_(std::move(profile)),
      saver_(saver),
      kamereonRootUrl_(serviceSettings().kamereonRootUrl),
      kamereonApiKey_(serviceSettings().kamereonApiKey) {}

std::string DaciaBefehle::befehlsUrl(const std::string& version,
                                     const std::string& endpoint) const {
  const auto& login = profile_->daciaAnmeldedaten;
  // Only the charge endpoint goes through the "kcm" adapter; every other endpoint uses
  // "kca/car-adapter". Version "2" with "battery-status", for example, gives
  // …/kamereon/kca/car-adapter/v2/cars/{vin}/battery-status?country=….
  const std::string adapter = endpoint == kChargeEndpoint ? "kcm/v" + version + "/vehicles"
                                                          : "kca/car-adapter/v" + version + "/cars";
  return kamereonRootUrl_ + "/commerce/v1/accounts/" + http::encodeComponent(login.accountId) +
         "/kamereon/" + adapter + "/" + http::encodeComponent(login.vin) + "/" + endpoint +
         "?country=" + http::encodeComponent(login.country);
}

http::Headers DaciaBefehle::header() const {
  return kamereonHeaders(kamereonApiKey_, profile_->daciaAnmeldedaten.id_token);
}

template <class R>
QCoro::Task<std::optional<R>> DaciaBefehle::getDaten(std::string version, std::string endpoint) {
  console("Get Data " + clock::now().toIso());
  const std::string url = befehlsUrl(version, endpoint);
  // With contact off, nothing is sent; the read is logged and answers empty.
  if (profile_->config.daciaKontaktMode != DaciaKontaktMode::An) {
    log("DaciaAbfrage aus: HoleDaten");
    co_return std::nullopt;
  }
  try {
    const http::Response response = co_await http::get(url, header());
    if (response.status != 200) {
      console(response.body);
      log("Hole Daten Fehler: HTTP " + std::to_string(response.status));
      co_return std::nullopt;
    }
    // Parse failures of the body, such as a missing battery level, land in the generic handler
    // below and are logged as unexpected errors.
    co_return readVehicleRecord<R>(response.body);
  } catch (const http::TransportError& e) {
    log("Hole Daten Fehler: Netzwerkfehler (DNS/Verbindung) - " + std::string(e.what()));
  } catch (const std::exception& e) {
    log("Hole Daten Fehler: Unerwarteter Fehler - " + std::string(e.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<BatteryStatus>> DaciaBefehle::holeBattery() {
  AutoProfile& p = *profile_;
  // Stamped before the read, so a failed attempt also updates the last query time.
  p.ladeKlimaKonfig.letzteAbfrage = clock::now();
  // Captured before the read and copied into the `letzter…` fields only on success, so those hold
  // the values from before this read.
  const int previousLevel = p.autoInfos.batteryStatus.batteryLevel;
  const double previousCharging = p.autoInfos.batteryStatus.chargingStatus;

  auto result = co_await getDaten<BatteryStatus>("2", "battery-status");
  if (!result) {
    auto& login = p.daciaAnmeldedaten;
    // Only when `loginServerAuswahl` is 0 does a failed read toggle the server: 1 becomes 2,
    // anything else becomes 1. The next sign-in service uses the new choice.
    if (login.loginServerAuswahl == 0) {
      login.loginServerAktuell = login.loginServerAktuell == 1 ? 2 : 1;
      log("Tausche Login-Server zu " + std::to_string(login.loginServerAktuell));
    }
    log(p.config.logGenau ? "Hole Batterie Daten Fehler" : "Hole Daten fehler");
    // The flag stays set until a later successful read clears it.
    p.arbeitsdaten.batteryHoleFehler = true;
    co_return result;
  }
  p.ladeKlimaKonfig.letzterBatteriewert = previousLevel;
  p.ladeKlimaKonfig.letzterChargingStatus = previousCharging;
  p.ladeKlimaKonfig.letzterKontakt = clock::now();
  log("Batterie " + std::to_string(result->batteryLevel) + "% Charging " +
      text::decimal(result->chargingStatus) + " Plugin " + std::to_string(result->plugStatus));
  p.arbeitsdaten.batteryHoleFehler = false;
  co_return result;
}

template <class R>
QCoro::Task<std::optional<R>> DaciaBefehle::holeRecord(std::string endpoint, const char* what) {
  // All records other than the battery status are read with API version "1".
  auto result = co_await getDaten<R>("1", endpoint);
  if (profile_->config.logGenau) {
    log(std::string("Hole ") + what + " Daten " + (result ? "OK" : "Fehler"));
  }
  co_return result;
}

QCoro::Task<std::optional<Cockpit>> DaciaBefehle::holeCokpit() {
  return holeRecord<Cockpit>("cockpit", "Cockpit");
}

QCoro::Task<std::optional<Location>> DaciaBefehle::holeLocation() {
  return holeRecord<Location>("location", "Location");
}

QCoro::Task<std::optional<HvacStatus>> DaciaBefehle::holeKlima() {
  return holeRecord<HvacStatus>("hvac-status", "Klima");
}

QCoro::Task<std::optional<http::Response>> DaciaBefehle::sendeBefehl(std::string befehl,
                                                                     std::string endpoint,
                                                                     std::string body) {
  if (profile_->config.daciaKontaktMode != DaciaKontaktMode::An) {
    log("DaciaAbfrage aus: " + befehl);
    co_return std::nullopt;
  }
  http::Headers headers = kamereonHeaders(kamereonApiKey_, profile_->daciaAnmeldedaten.id_token,
                                          "application/vnd.api+json; charset=utf-8");
  std::string failure;
  try {
    // Any HTTP answer, including a non-200 one, is returned to the caller; only transport failures
    // are caught here.
    co_return co_await http::post(befehlsUrl("1", endpoint), std::move(headers), std::move(body));
  } catch (const http::TransportError& e) {
    failure = e.what();
  }
  // The owner sees in the car's log that the command did not get through; the failure still
  // ends this pass, as any transport failure of a command does.
  log(befehl + " Fehler: Netzwerkfehler (DNS/Verbindung) - " + failure);
  // Rethrown with the same text, so the whole pass ends after the log line is written.
  throw http::TransportError(failure);
}

QCoro::Task<std::optional<std::string>> DaciaBefehle::ladenStart(std::string action) {
  const bool start = action == "start";
  // Rejected before any counter or profile changes.
  if (!start && action != "stop") throw std::invalid_argument("Laden " + action);
  AutoProfile& p = *profile_;
  auto& a = p.arbeitsdaten;
  // Start and stop each have their own counter. Attempts 0 and 1 just increment it; on attempt 2
  // (the third in a row) the counter resets to 0, yet the command is still sent below.
  int& counter = start ? a.befehlLadenSart : a.befehlLadenStopp;
  const int attempt = counter;
  counter = attempt + 1;
  if (attempt == 2) {
    // The third command in a row without a change seen: start counting anew.
    counter = 0;
    // Only a start attempt with plug status 3 sets this flag; a stop never does.
    if (start && p.autoInfos.batteryStatus.plugStatus == 3) a.plugin3Fehler = true;
    log(start ? "Befehl Laden Start gelöscht" : "Befehl Laden Stopp gelöscht");
  }
  // Saved before sending, so the raised count persists even when the send throws.
  co_await saver_.saveAutoProfile(profile_);

  const auto response =
      co_await sendeBefehl("Laden " + action, kChargeEndpoint, start ? kResumeBody : kPauseBody);
  if (!response) co_return std::nullopt;
  const auto& battery = p.autoInfos.batteryStatus;
  const std::string state =
      std::to_string(battery.plugStatus) + " " + text::decimal(battery.chargingStatus);
  if (response->status != 200) {
    log("Laden " + action + " Fehler " + state);
    co_return std::nullopt;
  }
  // After an accepted stop, the current level is recorded as the last battery value.
  if (!start) p.ladeKlimaKonfig.letzterBatteriewert = battery.batteryLevel;
  a.abfrageBefehlErfolgreich = 2;
  // The second save persists the success marker and, for a stop, the recorded level.
  co_await saver_.saveAutoProfile(profile_);
  log("Laden " + action + " OK " + state);
  co_return response->body;
}

QCoro::Task<std::optional<std::string>> DaciaBefehle::klimaStart() {
  // Saved before sending, as for charge commands; there is no retry counter here.
  co_await saver_.saveAutoProfile(profile_);
  const auto response = co_await sendeBefehl("KlimaStart", "actions/hvac-start", kKlimaStartBody);
  if (!response) co_return std::nullopt;
  if (response->status != 200) {
    log("Klima Start Fehler");
    co_return std::nullopt;
  }
  log("Klima Start OK");
  // Set only after a 200 answer and persisted by the save that follows.
  profile_->arbeitsdaten.abfrageBefehlErfolgreich = 2;
  co_await saver_.saveAutoProfile(profile_);
  co_return response->body;
}

}  // namespace voltaro
