#pragma once

#include <string>

#include "core/records/json_form.h"

namespace voltaro {

// Login data of one car at the car maker's cloud.
struct DaciaAnmeldedaten : JsonRecord<DaciaAnmeldedaten> {
  // Shown by the login form until the owner types the real login name and password.
  static constexpr std::string_view kNamePlatzhalter = "DaciaLoginName";
  static constexpr std::string_view kPasswortPlatzhalter = "DaciaPasswort";

  std::string daciaName{kNamePlatzhalter};
  std::string daciaPasswort{kPasswortPlatzhalter};
  std::string vin = "1234";
  std::string country = "DE";
  std::string accountId = "false";
  std::string id_token;
  DateTime tokenTime;
  bool geaendert = false;
  bool proxyBenutzen = false;
  int loginServerAuswahl = 0;  // 0 automatic, 1 server 1, 2 server 2
  int loginServerAktuell = 1;  // 2 is server 2, anything else server 1
  int tokenModeAuswahl = 1;    // 1 every 12 hours, 2 after each query cycle, 3 at every action
  int tokenModeAktuell = 1;
  std::string autoName = "Stromer";

  // Defaults with a token time one day in the past, so the first use signs in.
  static DaciaAnmeldedaten create();

  DaciaAnmeldedaten copy() const { return *this; }
  DaciaAnmeldedaten copyWith(std::string passwort, std::string token) const;

  static auto fields() {
    using R = DaciaAnmeldedaten;
    return std::make_tuple(
        field("daciaName", &R::daciaName), field("daciaPasswort", &R::daciaPasswort),
        field("vin", &R::vin), field("country", &R::country), field("accountId", &R::accountId),
        field("id_token", &R::id_token), field("tokenTime", &R::tokenTime),
        field("geaendert", &R::geaendert), field("proxyBenutzen", &R::proxyBenutzen),
        field("loginServerAuswahl", &R::loginServerAuswahl),
        field("loginServerAktuell", &R::loginServerAktuell),
        field("tokenModeAuswahl", &R::tokenModeAuswahl),
        field("tokenModeAktuell", &R::tokenModeAktuell), field("autoName", &R::autoName));
  }
};

}  // namespace voltaro
