#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/automation/sequenzmanager.h"
#include "core/globals.h"
#include "core/proxy/api_service.h"
#include "core/records/device_log.h"
#include "core/records/programmart.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/encryption_service.h"
#include "core/storage/secure_storage_interface.h"
#include "core/storage/simple_database_service.h"

namespace voltaro {

// The composition root: builds the program's services in their one order and hands each the
// references it needs. The window, the command-line client and the tests all build one.
//
// Building a core fixes the shared state's data folder, build number and role (Client) and
// leaves its cars empty; `AppInitializerService::startUp` then loads every car. The process-wide
// service settings and clock are read where requests are built and times taken; install them
// before building the core.
class Core final : public DeviceLog, public ProgramRole {
 public:
  // `dataDir` holds the databases and the key file; `secureStorage` keeps the proxy server's
  // token; `buildNumber` is sent to the proxy server. `state` is the shared state to fill,
  // the process's own unless a test brings its own.
  Core(std::filesystem::path dataDir, SecureStorageInterface& secureStorage,
       std::string buildNumber, Globals& state = globals());
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  Globals& state() const { return state_; }
  EncryptionService& encryption() { return encryption_; }
  SimpleDataBaseService& database() { return database_; }
  ApiService& proxy() { return proxy_; }
  AutoProfileRepository& repository() { return repository_; }
  SequenzManager& sequenzManager() { return sequenzManager_; }

  // A failure that belongs to no single car goes into the first car's connection log.
  void report(const std::string& text) override;
  std::optional<Programmart> programmart() const override { return state_.client; }

 private:
  Globals& state_;
  EncryptionService encryption_;
  SimpleDataBaseService database_;
  ApiService proxy_;
  AutoProfileRepository repository_;
  SequenzManager sequenzManager_;
};

}  // namespace voltaro
