#pragma once

#include <QCoro/QCoroTask>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/lokaledaten.h"

namespace voltaro::server {

// What happened to a car in a pass of the automation that its owner may want to hear of; each
// belongs to one of the seven notification settings.
enum class CarEvent {
  ChargeLimitReached,  // the battery reached the charge limit
  Moved,               // the car was driven
  ClimateRunning,      // the climate began to run
  ChargingStarted,     // the battery began to charge
  ClimateStartSent,    // a climate start was sent and accepted
  ClimateStartFailed,  // a climate start was refused
  ChargeCommandSent,   // a charge start or stop was sent and accepted
};

// The events between a car's profile before and after a pass, in the order of the enumeration.
std::vector<CarEvent> carEvents(const AutoProfile& before, const AutoProfile& after);

// Whether the owner's notification settings ask to hear of the event: the one place that ties
// each event to its setting.
bool notificationWanted(CarEvent event, const BenachrichtigungConfig& settings);

// A notification for the owner of an account.
struct Notification {
  std::string userName;
  std::string carId;
  CarEvent event = CarEvent::Moved;
  std::string title;  // the car's name
  std::string text;   // what happened, as the owner reads it
};

// The event's name in a notification ("chargeLimitReached", ...) and its text.
std::string eventName(CarEvent event);
Notification notificationFor(const std::string& userName, const AutoProfile& after, CarEvent event);

// Delivers notifications to an account's owner. A delivery that fails is reported by the
// implementation and never reaches the automation.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual QCoro::Task<> notify(Notification notification) = 0;
};

}  // namespace voltaro::server
