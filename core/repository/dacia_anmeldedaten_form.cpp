/*
 * Checks the login-data form's fields, turns failed checks into German messages, and runs the
 * form's sign-in test and leaving sequence against the shown car. signInTest puts the working copy
 * into the car for the duration of the sign-in. leave validates the fields, deletes the documents
 * stored under an old VIN, writes the copy back and saves through the repository.
 */
#include "core/repository/dacia_anmeldedaten_form.h"

#include "core/cloud/dacia_anmeldung.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

// Only an empty string fails; a string of blanks counts as filled in.
AnmeldedatenFehler filledIn(const std::string& text, AnmeldedatenFehler whenEmpty) {
  return text.empty() ? whenEmpty : AnmeldedatenFehler::Keiner;
}

AnmeldedatenFehler vinCheck(const std::string& vin) {
  if (vin.empty()) return AnmeldedatenFehler::VinLeer;
  // A VIN such as " ABC" trims to a different string and fails. Blanks inside the VIN are not
  // examined.
  if (text::trimmed(vin) != vin) return AnmeldedatenFehler::VinMitLeerzeichen;
  return AnmeldedatenFehler::Keiner;
}

}  // namespace

bool AnmeldedatenChecks::allPass() const {
  for (const AnmeldedatenFehler f : {autoName, daciaName, daciaPasswort, vin}) {
    if (f != AnmeldedatenFehler::Keiner) return false;
  }
  return true;
}

AnmeldedatenChecks checkAnmeldedaten(const DaciaAnmeldedaten& daten) {
  return {filledIn(daten.autoName, AnmeldedatenFehler::AutonameLeer),
          filledIn(daten.daciaName, AnmeldedatenFehler::BenutzernameLeer),
          filledIn(daten.daciaPasswort, AnmeldedatenFehler::PasswortLeer), vinCheck(daten.vin)};
}

std::string germanText(AnmeldedatenFehler fehler) {
  switch (fehler) {
    case AnmeldedatenFehler::AutonameLeer:
      return "Einen Namen für das Auto bitte eingeben";
    case AnmeldedatenFehler::BenutzernameLeer:
      return "Bitte einen Benutzernamen eingeben";
    case AnmeldedatenFehler::PasswortLeer:
      return "Bitte ein Passwort eingeben";
    case AnmeldedatenFehler::VinLeer:
      return "Bitte VIN eingeben";
    case AnmeldedatenFehler::VinMitLeerzeichen:
      return "Bitte keine Leerzeichen am Anfang und Ende";
    // Keiner has no message and leaves the switch to return the empty string.
    case AnmeldedatenFehler::Keiner:
      break;
  }
  return {};
}

std::vector<std::string> DaciaAnmeldedatenForm::checks() const {
  const AnmeldedatenChecks c = fieldChecks();
  std::vector<std::string> failed;
  // Fields are visited in the form's order, so the first message belongs to the topmost failing
  // field.
  for (const AnmeldedatenFehler f : {c.autoName, c.daciaName, c.daciaPasswort, c.vin}) {
    if (f != AnmeldedatenFehler::Keiner) failed.push_back(germanText(f));
  }
  return failed;
}

bool DaciaAnmeldedatenForm::changed() const {
  return copy.toJson() != shown_->daciaAnmeldedaten.toJson();
}

QCoro::Task<std::string> DaciaAnmeldedatenForm::signInTest() {
  // The car's own data are kept so they can be restored after the test, whether the sign-in
  // answered or threw.
  const DaciaAnmeldedaten previous = shown_->daciaAnmeldedaten;
  shown_->daciaAnmeldedaten = copy;
  std::string result;
  try {
    DaciaAnmeldung anmeldung(shown_, throttle_);
    result = co_await anmeldung.anmeldung();
  } catch (const std::exception& e) {
    result = e.what();
  }
  // Whatever the sign-in wrote into the car's data is taken into the copy before the car's own
  // data come back. This lets changed() see it and lets leave() save it.
  copy = shown_->daciaAnmeldedaten;
  shown_->daciaAnmeldedaten = previous;
  co_return result;
}

QCoro::Task<Result> DaciaAnmeldedatenForm::leave(AutoProfileRepository& repository) {
  // Only the first failing message is returned, and nothing has been written at this point.
  if (const auto failed = checks(); !failed.empty()) co_return Result::failed(failed.front());
  copy.vin = text::trimmed(copy.vin);
  // The car's id becomes the VIN. A changed VIN therefore first removes the documents stored under
  // the old one, so they do not remain beside the ones saved under the new id.
  if (copy.vin != shown_->daciaAnmeldedaten.vin) {
    co_await repository.deleteAutoProfile(shown_->daciaAnmeldedaten.vin);
  }
  shown_->daciaAnmeldedaten = copy;
  shown_->id = copy.vin;
  // The proxy account is aligned with the first car's login before the save, so a changed login of
  // that car is taken over.
  co_await repository.adoptFirstCarLoginForProxy();
  co_return co_await repository.trySaveAutoProfile(shown_);
}

}  // namespace voltaro
