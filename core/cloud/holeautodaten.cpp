/*
 * Signs the car in when needed, then fetches battery, cockpit, location and climate data one after
 * another into the profile's autoInfos. Only the battery is required; the other three are filled
 * when they arrive.
 */
#include "core/cloud/holeautodaten.h"

#include "core/cloud/dacia_anmeldung.h"
#include "core/cloud/daciabefehle.h"

namespace voltaro {

QCoro::Task<Result> HoleAutodaten::holeAutoDaten(std::shared_ptr<AutoProfile> profile,
                                                 AutoProfileSaver& repository,
                                                 LokaleProfileDatenStore& throttle) {
  DaciaAnmeldung anmeldung(profile, throttle);
  // Only the status texts "Token Ok" (unchanged) and "Token erneuert" (renewed) count as signed
  // in; any other text is a failed sign-in.
  const std::string token = co_await anmeldung.tokenalterTest(false);
  // Any answer other than "Token Ok" is passed to saveAutoProfile, even a failed sign-in, because
  // the save comes before the failure return.
  if (token != "Token Ok") co_await repository.saveAutoProfile(profile);
  if (token != "Token Ok" && token != "Token erneuert") {
    co_return Result::failed("Keine Anmeldung möglich.");
  }

  DaciaBefehle befehle(profile, repository);
  auto& infos = profile->autoInfos;
  const auto battery = co_await befehle.holeBattery();
  // A missing battery status fails the whole fetch before anything is written into infos.
  if (!battery) co_return Result::failed("Daten geholt error.");
  infos.batteryStatus = *battery;
  const auto cockpit = co_await befehle.holeCokpit();
  // A missing cockpit, location or climate value keeps the previous one, and the result is still
  // ok.
  if (cockpit) infos.cockpit = *cockpit;
  const auto location = co_await befehle.holeLocation();
  if (location) infos.location = *location;
  const auto klima = co_await befehle.holeKlima();
  if (klima) infos.hvacStatus = *klima;
  co_return Result::ok("Daten geholt ok.");
}

}  // namespace voltaro
