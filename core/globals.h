#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/lokaledaten.h"
#include "core/records/programmart.h"
#include "core/records/proxyserver_global_config.h"

namespace voltaro {

// The program's view of the cars: the list the minute tick runs through, the car the screens
// show, and the device-wide records. The composition root (`Core`) fills it and hands it to the
// repository; the screens read it. Services are not kept here: they are owned by the root.
// Everything runs on the one event loop, so nothing here is locked.
struct Globals {
  std::vector<std::shared_ptr<AutoProfile>> autoProfiles;
  std::shared_ptr<AutoProfile> anzeigeAutoProfile;  // the car shown on the home screen
  std::shared_ptr<LokaleDaten> lokaleDaten;
  std::shared_ptr<ProxyServerGlobalConfig> proxyServerGlobalConfig;
  std::optional<Programmart> client;
  std::string dir;  // root folder of the databases and the key file
  std::string appBuildNumber;
};

// The shared state of this process.
Globals& globals();

// Shorthands for the records of the shown car; only valid once a car is shown.
DaciaAnmeldedaten& daciaAnmeldedaten();
AutoInfos& autoInfos();
Arbeitsdaten& arbeitsdaten();
LadeKlimaKonfig& ladeKlimaKonfig();
Logging& logging();
Statistik& statistik();

}  // namespace voltaro
