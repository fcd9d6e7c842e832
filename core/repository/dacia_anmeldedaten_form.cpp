#include "core/repository/dacia_anmeldedaten_form.h"

#include "core/cloud/dacia_anmeldung.h"
#include "core/support/text.h"

namespace voltaro {

std::vector<std::string> DaciaAnmeldedatenForm::checks() const {
  std::vector<std::string> failed;
  if (copy.autoName.empty()) failed.emplace_back("Einen Namen für das Auto bitte eingeben");
  if (copy.daciaName.empty()) failed.emplace_back("Bitte einen Benutzernamen eingeben");
  if (copy.daciaPasswort.empty()) failed.emplace_back("Bitte ein Passwort eingeben");
  if (copy.vin.empty()) {
    failed.emplace_back("Bitte VIN eingeben");
  } else if (text::trimmed(copy.vin) != copy.vin) {
    failed.emplace_back("Bitte keine Leerzeichen am Anfang und Ende");
  }
  return failed;
}

QCoro::Task<std::string> DaciaAnmeldedatenForm::signInTest() {
  const DaciaAnmeldedaten previous = shown_->daciaAnmeldedaten;
  shown_->daciaAnmeldedaten = copy;
  std::string result;
  try {
    DaciaAnmeldung anmeldung(shown_, throttle_);
    result = co_await anmeldung.anmeldung();
  } catch (const std::exception& e) {
    result = e.what();
  }
  copy = shown_->daciaAnmeldedaten;
  shown_->daciaAnmeldedaten = previous;
  co_return result;
}

QCoro::Task<bool> DaciaAnmeldedatenForm::leave(AutoProfileRepository& repository) {
  if (!checks().empty()) co_return false;
  copy.vin = text::trimmed(copy.vin);
  if (copy.vin != shown_->daciaAnmeldedaten.vin) {
    co_await repository.deleteAutoProfile(shown_->daciaAnmeldedaten.vin);
  }
  shown_->daciaAnmeldedaten = copy;
  shown_->id = copy.vin;
  co_await repository.adoptFirstCarLoginForProxy();
  const Result saved = co_await repository.trySaveAutoProfile(shown_);
  co_return saved.success;
}

}  // namespace voltaro
