#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/storage/auto_profile_repository.h"

namespace voltaro {

// The login data form of one car: a working copy of the shown car's sign-in data, a sign-in
// test with the copy, and the leaving sequence that writes it back (the id becomes the VIN).
class DaciaAnmeldedatenForm {
 public:
  explicit DaciaAnmeldedatenForm(std::shared_ptr<AutoProfile> shown)
      : shown_(std::move(shown)), copy(shown_->daciaAnmeldedaten.copy()) {}

  // The message of each failed field check, in the order of the form; empty when all pass.
  std::vector<std::string> checks() const;

  // Signs the car in with the working copy; "ok" or the sign-in's error text. What the sign-in
  // stored (token, time, account) stays in the copy; the car keeps its own data meanwhile.
  QCoro::Task<std::string> signInTest();

  // Writes the copy back and saves. False, with nothing written, when a check fails.
  QCoro::Task<bool> leave(AutoProfileRepository& repository);

 private:
  std::shared_ptr<AutoProfile> shown_;

 public:
  DaciaAnmeldedaten copy;
};

}  // namespace voltaro
