#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/lokale_profile_daten_store.h"
#include "core/support/result.h"

namespace voltaro {

// What a field of the login data form says about its text.
enum class AnmeldedatenFehler {
  Keiner,
  AutonameLeer,
  BenutzernameLeer,
  PasswortLeer,
  VinLeer,
  VinMitLeerzeichen,  // blanks at the start or the end
};

// The check of each checked field of the login data form.
struct AnmeldedatenChecks {
  AnmeldedatenFehler autoName = AnmeldedatenFehler::Keiner;
  AnmeldedatenFehler daciaName = AnmeldedatenFehler::Keiner;
  AnmeldedatenFehler daciaPasswort = AnmeldedatenFehler::Keiner;
  AnmeldedatenFehler vin = AnmeldedatenFehler::Keiner;

  bool allPass() const;
};

AnmeldedatenChecks checkAnmeldedaten(const DaciaAnmeldedaten& daten);

// The German message of a failed check, as the command line shows it; empty for `Keiner`.
std::string germanText(AnmeldedatenFehler fehler);

// The login data form of one car: a working copy of the shown car's sign-in data, a sign-in
// test with the copy, and the leaving sequence that writes it back (the id becomes the VIN).
class DaciaAnmeldedatenForm {
 public:
  // The sign-in test counts against the car's sign-in throttle, kept in `throttle`.
  DaciaAnmeldedatenForm(std::shared_ptr<AutoProfile> shown, LokaleProfileDatenStore& throttle)
      : shown_(std::move(shown)), throttle_(throttle), copy(shown_->daciaAnmeldedaten.copy()) {}

  AnmeldedatenChecks fieldChecks() const { return checkAnmeldedaten(copy); }
  // The message of each failed field check, in the order of the form; empty when all pass.
  std::vector<std::string> checks() const;
  // Whether the copy differs from the car's sign-in data: typed input, or what a sign-in test
  // stored.
  bool changed() const;

  // Signs the car in with the working copy; "ok" or the sign-in's error text. What the sign-in
  // stored (token, time, account) stays in the copy; the car keeps its own data meanwhile.
  QCoro::Task<std::string> signInTest();

  // Writes the copy back and saves. Fails, with nothing written, when a check fails; fails with
  // the store's error when the profile could not be stored.
  QCoro::Task<Result> leave(AutoProfileRepository& repository);

 private:
  std::shared_ptr<AutoProfile> shown_;
  LokaleProfileDatenStore& throttle_;

 public:
  DaciaAnmeldedaten copy;
};

}  // namespace voltaro
