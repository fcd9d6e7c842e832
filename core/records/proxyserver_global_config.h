#pragma once

#include <string>

#include "core/records/json_form.h"

namespace voltaro {

// This installation's account at the proxy server.
struct ProxyServerGlobalConfig : JsonRecord<ProxyServerGlobalConfig> {
  // Shown by the server form until the owner enters real values.
  static constexpr std::string_view kPasswortPlatzhalter = "ProxyPasswort";
  static constexpr std::string_view kAdressePlatzhalter = "https://proxy-server:port";

  int id = 1;
  std::string dbUserName = "Anmeldename";
  std::string dbPasswort{kPasswortPlatzhalter};
  std::string dbAdresse{kAdressePlatzhalter};
  std::string dbPort = "27017";
  bool userErzeugt = false;
  std::string apiKey;

  // Defaults with a fresh API key.
  static ProxyServerGlobalConfig create();
  ProxyServerGlobalConfig copyWith(std::string passwort) const;

  // 32 characters drawn uniformly from A-Z, a-z, 0-9 with the system's secure random source.
  static std::string generateAlphanumericApiKey();

  static auto fields() {
    using R = ProxyServerGlobalConfig;
    return std::make_tuple(field("id", &R::id), field("dbUserName", &R::dbUserName),
                           field("dbPasswort", &R::dbPasswort), field("dbAdresse", &R::dbAdresse),
                           field("dbPort", &R::dbPort), field("userErzeugt", &R::userErzeugt),
                           field("apiKey", &R::apiKey));
  }
};

}  // namespace voltaro
