#pragma once

#include <optional>
#include <string>

#include "core/records/json_form.h"
#include "core/support/clock.h"

namespace voltaro {

// Which push messages the proxy server sends to the owner's phones; edited and uploaded here.
struct BenachrichtigungConfig : JsonRecord<BenachrichtigungConfig> {
  DateTime lastUpdateTime;
  std::string fcmToken = "fcmToken";
  bool benachrichtigeBeiAkkuVoll = false;
  bool benachrichtigeBeiBewegung = false;
  bool benachrichtigungKlimaStart = false;
  // When the climate evaluation last registered a running climate.
  DateTime benachrichtigungKlimaLauftGesendet = DateTime::epochLocal();
  bool benachrichtigungLadenStart = false;
  bool benachrichtigungSendeKlimaStart = false;
  bool benachrichtigungSendeLadenStart = false;
  bool benachrichtigungKlimaFehler = false;

  static BenachrichtigungConfig create();

  static auto fields() {
    using R = BenachrichtigungConfig;
    constexpr auto no = [] { return false; };
    return std::make_tuple(
        field("lastUpdateTime", &R::lastUpdateTime), field("fcmToken", &R::fcmToken),
        field("benachrichtigeBeiAkkuVoll", &R::benachrichtigeBeiAkkuVoll),
        field("benachrichtigeBeiBewegung", &R::benachrichtigeBeiBewegung),
        fieldOr("benachrichtigungKlimaStart", &R::benachrichtigungKlimaStart, no),
        fieldOr("benachrichtigungKlimaLauftGesendet", &R::benachrichtigungKlimaLauftGesendet,
                &DateTime::epochLocal),
        fieldOr("benachrichtigungLadenStart", &R::benachrichtigungLadenStart, no),
        fieldOr("benachrichtigungSendeKlimaStart", &R::benachrichtigungSendeKlimaStart, no),
        fieldOr("benachrichtigungSendeLadenStart", &R::benachrichtigungSendeLadenStart, no),
        fieldOr("benachrichtigungKlimaFehler", &R::benachrichtigungKlimaFehler, no));
  }
};

// The device record: one held for the whole program, and a copy in every profile.
struct LokaleDaten : JsonRecord<LokaleDaten> {
  DateTime letzteProxyAbfrage;        // last profile fetch from the proxy server
  std::optional<DateTime> tokenTime;  // last successful proxy login
  BenachrichtigungConfig benachrichtigungConfig;
  std::optional<std::string> lastSelectedVin;
  std::optional<bool> showRoute = false;  // the map treats null as true
  std::optional<std::string> clientName = "ClientName";

  static LokaleDaten create();
  LokaleDaten copyWith(BenachrichtigungConfig config) const;

  static auto fields() {
    using R = LokaleDaten;
    return std::make_tuple(field("letzteProxyAbfrage", &R::letzteProxyAbfrage),
                           field("tokenTime", &R::tokenTime),
                           fieldOr("benachrichtigungConfig", &R::benachrichtigungConfig,
                                   &BenachrichtigungConfig::create),
                           field("lastSelectedVin", &R::lastSelectedVin),
                           field("showRoute", &R::showRoute), field("clientName", &R::clientName));
  }
};

}  // namespace voltaro
