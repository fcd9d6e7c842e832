#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/lokaledaten.h"
#include "core/records/proxyserver_global_config.h"
#include "core/storage/encryption_service.h"

namespace voltaro {

class AutoProfileRepository;

// The role of the running program. This program is a Client while it starts and a PC once its
// home screen (or the headless runner) is up; the role is never stored.
enum class Programmart { Client, PC, Proxy, Handy };

// The process-wide shared state. Everything lives for the whole process and runs on the one
// event loop, so nothing here is locked.
struct Globals {
  std::vector<std::shared_ptr<AutoProfile>> autoProfiles;
  std::shared_ptr<AutoProfile> anzeigeAutoProfile;  // the car shown on the home screen
  std::shared_ptr<LokaleDaten> lokaleDaten;
  std::shared_ptr<ProxyServerGlobalConfig> proxyServerGlobalConfig;
  std::optional<Programmart> client;
  std::string dir;  // root folder of the databases and the key file
  std::string appBuildNumber;
  std::shared_ptr<EncryptionService> encryptionService;
  std::shared_ptr<AutoProfileRepository> autoProfileRepository;
};

Globals& globals();

// Back to the state before start-up; for tests.
void resetGlobals();

// Shorthands for the records of the shown car; only valid once a car is shown.
DaciaAnmeldedaten& daciaAnmeldedaten();
AutoInfos& autoInfos();
Arbeitsdaten& arbeitsdaten();
LadeKlimaKonfig& ladeKlimaKonfig();
Logging& logging();
Statistik& statistik();

}  // namespace voltaro
