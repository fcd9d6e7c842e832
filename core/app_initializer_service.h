#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <string>

#include "core/storage/secure_storage_interface.h"

namespace voltaro {

// Brings the core up in its fixed order: shared state, encryption, the repository with the
// initial load of every car, and the first car shown.
struct AppInitializerService {
  // Sets the build number, the role Client, the data folder and the encryption service, then
  // creates the repository (which loads and fetches every car). `verbose` only adds a line.
  static QCoro::Task<> initializeApp(std::string buildNumber, std::string dataDir, bool verbose,
                                     SecureStorageInterface& storage);

  // The whole core start-up used by the window and the command line: initializeApp, a default
  // car when none exists (saved), and the first car shown.
  static QCoro::Task<> startUp(std::filesystem::path dataDir, SecureStorageInterface& storage);

  // The documents folder joined with "voltaro_db".
  static std::filesystem::path defaultDataDir();
};

}  // namespace voltaro
