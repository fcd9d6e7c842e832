#include "server/notifier.h"

#include <cmath>
#include <stdexcept>

namespace voltaro::server {
namespace {

// A change of position below this (in degrees, about 50 m) is the fix wandering, not a drive.
constexpr double kMovedDegrees = 0.0005;

bool moved(const AutoInfos& before, const AutoInfos& after) {
  if (after.cockpit.totalMileage > before.cockpit.totalMileage && before.cockpit.totalMileage > 0) {
    return true;
  }
  const Location& from = before.location;
  const Location& to = after.location;
  const bool known = from.gpsLatitude != 0.0 || from.gpsLongitude != 0.0;
  return known && (std::abs(to.gpsLatitude - from.gpsLatitude) > kMovedDegrees ||
                   std::abs(to.gpsLongitude - from.gpsLongitude) > kMovedDegrees);
}

// Each event with the notification setting that asks for it, its name in a message and the
// text the owner reads: the one place that ties them together.
struct EventKind {
  CarEvent event;
  bool BenachrichtigungConfig::*setting;
  const char* name;
  const char* text;
};
constexpr EventKind kEventKinds[] = {
    {CarEvent::ChargeLimitReached, &BenachrichtigungConfig::benachrichtigeBeiAkkuVoll,
     "chargeLimitReached", "Ladegrenze erreicht"},
    {CarEvent::Moved, &BenachrichtigungConfig::benachrichtigeBeiBewegung, "moved",
     "Das Auto wurde bewegt."},
    {CarEvent::ClimateRunning, &BenachrichtigungConfig::benachrichtigungKlimaStart,
     "climateRunning", "Die Klimaanlage läuft."},
    {CarEvent::ChargingStarted, &BenachrichtigungConfig::benachrichtigungLadenStart,
     "chargingStarted", "Das Laden hat begonnen."},
    {CarEvent::ClimateStartSent, &BenachrichtigungConfig::benachrichtigungSendeKlimaStart,
     "climateStartSent", "Klimastart gesendet."},
    {CarEvent::ClimateStartFailed, &BenachrichtigungConfig::benachrichtigungKlimaFehler,
     "climateStartFailed", "Klimastart fehlgeschlagen."},
    {CarEvent::ChargeCommandSent, &BenachrichtigungConfig::benachrichtigungSendeLadenStart,
     "chargeCommandSent", "Ladebefehl gesendet."},
};

const EventKind& kindOf(CarEvent event) {
  for (const EventKind& kind : kEventKinds) {
    if (kind.event == event) return kind;
  }
  throw std::logic_error("car event without a kind");
}

// Whether the pass logged a line containing `text`.
bool logged(const std::vector<std::string>& added, const std::string& text) {
  for (const std::string& line : added) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string eventText(CarEvent event, const AutoProfile& after) {
  const std::string text = kindOf(event).text;
  if (event != CarEvent::ChargeLimitReached) return text;
  return text + ": " + std::to_string(after.autoInfos.batteryStatus.batteryLevel) + " %";
}

}  // namespace

std::vector<CarEvent> carEvents(const AutoProfile& before, const AutoProfile& after) {
  const BatteryStatus& was = before.autoInfos.batteryStatus;
  const BatteryStatus& is = after.autoInfos.batteryStatus;
  const int limit = after.config.ladebegrenzung;
  const auto added = Logging::addedLines(before.logging.verbindungen, after.logging.verbindungen);
  std::vector<CarEvent> events;
  if (was.batteryLevel < limit && is.batteryLevel >= limit) {
    events.push_back(CarEvent::ChargeLimitReached);
  }
  if (moved(before.autoInfos, after.autoInfos)) events.push_back(CarEvent::Moved);
  if (before.autoInfos.hvacStatus.hvacStatus != "on" &&
      after.autoInfos.hvacStatus.hvacStatus == "on") {
    events.push_back(CarEvent::ClimateRunning);
  }
  if (!before.ladeKlimaKonfig.charging && after.ladeKlimaKonfig.charging) {
    events.push_back(CarEvent::ChargingStarted);
  }
  if (logged(added, "Klima Start OK")) events.push_back(CarEvent::ClimateStartSent);
  if (logged(added, "Klima Start Fehler")) events.push_back(CarEvent::ClimateStartFailed);
  if (logged(added, "Laden start OK") || logged(added, "Laden stop OK")) {
    events.push_back(CarEvent::ChargeCommandSent);
  }
  return events;
}

bool notificationWanted(CarEvent event, const BenachrichtigungConfig& settings) {
  return settings.*kindOf(event).setting;
}

std::string eventName(CarEvent event) {
  return kindOf(event).name;
}

Notification notificationFor(const std::string& userName, const AutoProfile& after,
                             CarEvent event) {
  const std::string& name = after.daciaAnmeldedaten.autoName;
  return {userName, after.id, event, name.empty() ? after.id : name, eventText(event, after)};
}

}  // namespace voltaro::server
