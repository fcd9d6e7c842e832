#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "core/records/autoprofile.h"
#include "core/storage/auto_profile_saver.h"
#include "core/storage/lokale_profile_daten_store.h"
#include "core/support/result.h"

namespace voltaro {

// The complete data fetch of one car: a fresh sign-in when due, then battery, mileage,
// position and climate, one after another, into the profile's status. The caller saves.
struct HoleAutodaten {
  static QCoro::Task<Result> holeAutoDaten(std::shared_ptr<AutoProfile> profile,
                                           AutoProfileSaver& repository,
                                           LokaleProfileDatenStore& throttle);
};

}  // namespace voltaro
