#include "core/app_initializer_service.h"

#include <QStandardPaths>

#include "core/globals.h"
#include "core/storage/auto_profile_repository.h"
#include "core/support/log_categories.h"
#include "core/version.h"

namespace voltaro {

QCoro::Task<> AppInitializerService::initializeApp(std::string buildNumber, std::string dataDir,
                                                   bool verbose, SecureStorageInterface& storage) {
  auto& g = globals();
  g.appBuildNumber = std::move(buildNumber);
  g.client = Programmart::Client;
  g.dir = std::move(dataDir);
  g.encryptionService = std::make_shared<EncryptionService>(g.dir);
  if (verbose) qCInfo(lcStartup) << "data folder" << g.dir.c_str();
  g.autoProfileRepository = co_await AutoProfileRepository::createAndInitialize(storage);
}

QCoro::Task<> AppInitializerService::startUp(std::filesystem::path dataDir,
                                             SecureStorageInterface& storage) {
  co_await initializeApp(VOLTARO_BUILD_NUMBER, dataDir.string(), false, storage);
  auto& g = globals();
  if (g.autoProfiles.empty()) {
    auto profile = AutoProfile::createShared();
    g.autoProfiles.push_back(profile);
    co_await g.autoProfileRepository->saveAutoProfile(profile);
    g.anzeigeAutoProfile = profile;
  }
  g.anzeigeAutoProfile = g.autoProfiles.front();
}

std::filesystem::path AppInitializerService::defaultDataDir() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) throw std::runtime_error("no documents folder");
  return std::filesystem::path(documents.toStdString()) / "voltaro_db";
}

}  // namespace voltaro
