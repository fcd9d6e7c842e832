#include "core/cloud/dacia_anmeldung.h"

#include "core/cloud/dacia_login_service.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {
constexpr int kMinSecondsBetweenSignIns = 50;
constexpr int kBurstSize = 3;  // more attempts than this start the long pause
constexpr int kPauseSecondsAfterBurst = 600;
}  // namespace

QCoro::Task<std::string> DaciaAnmeldung::anmeldung() {
  AutoProfile& p = *profile_;
  if (p.config.daciaKontaktMode != DaciaKontaktMode::An) {
    const std::string text = "DaciaAbfrage aus: Anmeldung";
    p.logging.insertElement(text);
    co_return text;
  }
  if (p.daciaAnmeldedaten.daciaName == DaciaAnmeldedaten::kNamePlatzhalter) {
    // A car whose login data were never entered cannot sign in; trying would only use up the
    // sign-in allowance before the owner's first real attempt.
    const std::string text = "Keine Dacia-Anmeldedaten";
    if (p.config.logGenau) p.logging.insertElement("Anmeldung Fehler: " + text);
    co_return text;
  }
  auto& store = throttle_;
  auto throttle = co_await store.loadLokaleProfileDaten(p.id);
  if (!throttle) {
    throttle = LokaleProfileDaten::create();
    co_await store.saveLokaleProfileDaten(p.id, *throttle);
  }

  const DateTime now = clock::now();
  // A record without a counted attempt (new, its time only the creation time) has no previous
  // sign-in to keep a distance from: a new car's first sign-in must not be refused.
  const bool attemptedBefore = throttle->counterAnmeldung > 0;
  if (attemptedBefore &&
      now.isBefore(throttle->lastDaciaLoginTime.addSeconds(kMinSecondsBetweenSignIns))) {
    co_return "Anmeldung zu früh. Mind. 50s Abstand";
  }
  if (throttle->counterAnmeldung > kBurstSize) {
    if (now.isBefore(throttle->lastDaciaLoginTime.addSeconds(kPauseSecondsAfterBurst))) {
      co_return "Anmeldung zu früh. Mind. 10min Abstand";
    }
    throttle->counterAnmeldung = 0;
    co_await store.saveLokaleProfileDaten(p.id, *throttle);
  }
  throttle->counterAnmeldung += 1;
  throttle->lastDaciaLoginTime = now;
  co_await store.saveLokaleProfileDaten(p.id, *throttle);

  DaciaLoginService service(p.daciaAnmeldedaten);
  const std::string result = co_await service.anmeldung();
  if (result == "ok") {
    if (p.config.logGenau) p.logging.insertElement("Dacia-Anmeldung ok");
    co_return result;
  }
  if (p.config.logGenau) p.logging.insertElement("Anmeldung Fehler: " + result);
  co_return result;
}

QCoro::Task<std::string> DaciaAnmeldung::tokenalterTest(bool force) {
  AutoProfile& p = *profile_;
  const DateTime now = clock::now();
  DateTime reference = now;
  switch (p.daciaAnmeldedaten.tokenModeAktuell) {
    case 1:
      reference = now.addHours(-12);
      break;
    case 2:
      reference = now.addMinutes(-(p.config.zyklus - 2));
      break;
    default:
      break;
  }
  const auto& login = p.daciaAnmeldedaten;
  if (!login.tokenTime.isBefore(reference) && !login.id_token.empty() && !force) {
    co_return "Token Ok";
  }
  const std::string result = co_await anmeldung();
  if (result == "ok") {
    p.logging.insertElement("Token Reset");
    co_return "Token erneuert";
  }
  p.logging.insertElement("Token Error");
  co_return result;
}

}  // namespace voltaro
