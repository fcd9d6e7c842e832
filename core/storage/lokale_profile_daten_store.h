#pragma once

#include <QCoro/QCoroTask>
#include <optional>
#include <string>

#include "core/records/lokale_profile_daten.h"

namespace voltaro {

// Where a car's device-local record is kept: the sign-in throttle and the note of a command
// given in the last pass. It never travels to the proxy server.
class LokaleProfileDatenStore {
 public:
  virtual ~LokaleProfileDatenStore() = default;
  // A failed save reaches the caller.
  virtual QCoro::Task<> saveLokaleProfileDaten(std::string id, LokaleProfileDaten daten) = 0;
  virtual QCoro::Task<std::optional<LokaleProfileDaten>> loadLokaleProfileDaten(std::string id) = 0;
};

}  // namespace voltaro
