#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <string>

#include "core/records/autoprofile.h"
#include "core/storage/lokale_profile_daten_store.h"

namespace voltaro {

// Decides when a car signs in anew and throttles its sign-ins: at least 50 seconds apart,
// and after a burst of four a pause of 10 minutes. The throttle state lives in the car's
// device-local record and is saved before each sign-in, so one that fails or never returns
// still counts.
class DaciaAnmeldung {
 public:
  // The throttle state is kept in `throttle`, the car's device-local record.
  DaciaAnmeldung(std::shared_ptr<AutoProfile> profile, LokaleProfileDatenStore& throttle)
      : profile_(std::move(profile)), throttle_(throttle) {}

  // "ok", a refusal of the throttle, or the error text of the sign-in.
  QCoro::Task<std::string> anmeldung();

  // "Token Ok" while the token is young enough for the car's renewal mode, else the result of
  // a sign-in: "Token erneuert" or its error text. `force` always signs in.
  QCoro::Task<std::string> tokenalterTest(bool force);

 private:
  std::shared_ptr<AutoProfile> profile_;
  LokaleProfileDatenStore& throttle_;
};

}  // namespace voltaro
