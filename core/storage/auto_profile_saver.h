#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "core/records/autoprofile.h"

namespace voltaro {

// Where a changed profile is saved: the repository stamps the save time, stores the
// document and uploads the settings of a proxy-served car.
class AutoProfileSaver {
 public:
  virtual ~AutoProfileSaver() = default;
  virtual QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile> profile) = 0;
  // A save of the car's evaluations, which save after each step whether the step changed
  // anything or not: one that would store nothing new may be left out. Saves by default.
  virtual QCoro::Task<> saveAutoProfileIfChanged(std::shared_ptr<AutoProfile> profile) {
    return saveAutoProfile(std::move(profile));
  }
};

}  // namespace voltaro
