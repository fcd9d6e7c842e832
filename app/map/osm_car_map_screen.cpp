#include "app/map/osm_car_map_screen.h"

#include <QCoro/QCoroTask>
#include <memory>

#include "core/globals.h"
#include "core/storage/auto_profile_repository.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

std::optional<tiles::LatLon> shownCarPosition() {
  const auto& car = globals().anzeigeAutoProfile;
  if (!car) return std::nullopt;
  const Location& location = car->autoInfos.location;
  return tiles::LatLon{location.gpsLatitude, location.gpsLongitude};
}

QCoro::Task<> saveLocalData(std::shared_ptr<AutoProfileRepository> repository) {
  try {
    co_await repository->saveLocalData();
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "route flag not saved:" << e.what();
  }
}

}  // namespace

OsmCarMapState::OsmCarMapState(QObject* parent)
    : QObject(parent), carPosition_(shownCarPosition()), userPosition_(carPosition_) {
  const auto& local = globals().lokaleDaten;
  // A device record without the flag shows the route.
  showRoute_ = local ? local->showRoute.value_or(true) : true;
}

QString OsmCarMapState::title() const {
  return QStringLiteral("Route zum Auto");
}

QString OsmCarMapState::waitingText() const {
  return QStringLiteral("Standort wird abgerufen...");
}

void OsmCarMapState::close() {
  const auto& local = globals().lokaleDaten;
  if (!local || local->showRoute == showRoute_) return;
  local->showRoute = showRoute_;
  if (const auto repository = globals().autoProfileRepository) saveLocalData(repository);
}

}  // namespace voltaro
