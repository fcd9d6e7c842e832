#pragma once

#include <memory>
#include <string>

#include "core/records/arbeitsdaten.h"
#include "core/records/auto_infos.h"
#include "core/records/config.h"
#include "core/records/daciaanmeldedaten.h"
#include "core/records/extern.h"
#include "core/records/ladeklimakonfig.h"
#include "core/records/logging.h"
#include "core/records/lokaledaten.h"
#include "core/records/statistik.h"

namespace voltaro {

struct ClientToProxy;

// The complete state of one car: the unit of storage and of exchange with the proxy server.
// Profiles are shared as std::shared_ptr<AutoProfile>, so a form and the minute cycle work on
// the same object.
struct AutoProfile : JsonRecord<AutoProfile> {
  static constexpr std::string_view kStandardId = "1234";

  std::string id{kStandardId};  // the VIN once login data are saved
  AutoInfos autoInfos;
  DaciaAnmeldedaten daciaAnmeldedaten;
  Config config;
  Statistik statistik;
  Arbeitsdaten arbeitsdaten;
  Extern extern_;
  Logging logging;
  LokaleDaten lokaleDaten;
  LadeKlimaKonfig ladeKlimaKonfig;

  static AutoProfile create();
  static std::shared_ptr<AutoProfile> createShared() {
    return std::make_shared<AutoProfile>(create());
  }

  // A copy with another login record; the database service writes encrypted secrets through
  // it without touching the live profile.
  AutoProfile copyWith(DaciaAnmeldedaten anmeldedaten) const;

  // The settings subset uploaded to the proxy server after each save.
  ClientToProxy clientToProxy() const;

  static auto fields() {
    using R = AutoProfile;
    return std::make_tuple(field("id", &R::id), field("autoInfos", &R::autoInfos),
                           field("daciaAnmeldedaten", &R::daciaAnmeldedaten),
                           field("config", &R::config), field("statistik", &R::statistik),
                           field("arbeitsdaten", &R::arbeitsdaten), field("extern", &R::extern_),
                           field("logging", &R::logging), field("lokaleDaten", &R::lokaleDaten),
                           field("ladeKlimaKonfig", &R::ladeKlimaKonfig));
  }
};

// What the proxy server receives of a profile; written only.
struct ClientToProxy : JsonRecord<ClientToProxy> {
  std::string id;
  DaciaAnmeldedaten daciaAnmeldedaten;  // password and token in clear, as the server expects
  LadeKlimaKonfig ladeKlimaKonfig;
  Config config;
  Extern extern_;

  static auto fields() {
    using R = ClientToProxy;
    return std::make_tuple(field("id", &R::id), field("daciaAnmeldedaten", &R::daciaAnmeldedaten),
                           field("ladeKlimaKonfig", &R::ladeKlimaKonfig),
                           field("config", &R::config), field("extern", &R::extern_));
  }
};

}  // namespace voltaro
