/*
 * Brings a freshly built core up in a fixed order. initializeApp runs the repository's initial
 * load. startUp follows it with showFirstCar, while startUpFromStore loads only the stored cars
 * before showing the first one. showFirstCar makes sure at least one car exists by creating and
 * saving an empty profile, then shows the front car.
 */
#include "core/app_initializer_service.h"

#include <QStandardPaths>

#include "core/support/log_categories.h"

namespace voltaro {

QCoro::Task<> AppInitializerService::initializeApp(Core& core, bool verbose) {
  if (verbose) qCInfo(lcStartup) << "data folder" << core.state().dir.c_str();
  co_await core.repository().initialClientLoadAndProcess();
}

QCoro::Task<> AppInitializerService::startUp(Core& core) {
  co_await initializeApp(core, false);
  co_await showFirstCar(core);
}

QCoro::Task<> AppInitializerService::startUpFromStore(Core& core) {
  co_await core.repository().initialClientLoad();
  co_await showFirstCar(core);
}

// Runs after the load, so autoProfiles already holds every stored car. When it is empty, the new
// default profile is saved and becomes the only car. Either way the front car is the one shown.
QCoro::Task<> AppInitializerService::showFirstCar(Core& core) {
  auto& g = core.state();
  if (g.autoProfiles.empty()) {
    auto profile = AutoProfile::createShared();
    g.autoProfiles.push_back(profile);
    co_await core.repository().saveAutoProfile(profile);
    g.anzeigeAutoProfile = profile;
  }
  g.anzeigeAutoProfile = g.autoProfiles.front();
}

std::filesystem::path AppInitializerService::defaultDataDir() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Having no writable documents location is an error here, not a fallback to another folder.
  if (documents.isEmpty()) throw std::runtime_error("no documents folder");
  return std::filesystem::path(documents.toStdString()) / "voltaro_db";
}

}  // namespace voltaro
