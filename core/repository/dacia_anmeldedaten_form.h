#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/lokale_profile_daten_store.h"

namespace voltaro {

// The login data form of one car: a working copy of the shown car's sign-in data, a sign-in
// test with the copy, and the leaving sequence that writes it back (the id becomes the VIN).
class DaciaAnmeldedatenForm {
 public:
  // The sign-in test counts against the car's sign-in throttle, kept in `throttle`.
  DaciaAnmeldedatenForm(std::shared_ptr<AutoProfile> shown, LokaleProfileDatenStore& throttle)
      : shown_(std::move(shown)), throttle_(throttle), copy(shown_->daciaAnmeldedaten.copy()) {}

  // The message of each failed field check, in the order of the form; empty when all pass.
  std::vector<std::string> checks() const;

  // Signs the car in with the working copy; "ok" or the sign-in's error text. What the sign-in
  // stored (token, time, account) stays in the copy; the car keeps its own data meanwhile.
  QCoro::Task<std::string> signInTest();

  // Writes the copy back and saves. False, with nothing written, when a check fails; false
  // too when the profile could not be stored.
  QCoro::Task<bool> leave(AutoProfileRepository& repository);

 private:
  std::shared_ptr<AutoProfile> shown_;
  LokaleProfileDatenStore& throttle_;

 public:
  DaciaAnmeldedaten copy;
};

}  // namespace voltaro
