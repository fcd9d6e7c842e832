#include "app/map/osm_car_map_screen.h"

#include <QCoro/QCoroTask>
#include <memory>

#include "app/ui_task.h"
#include "core/globals.h"
#include "core/storage/auto_profile_repository.h"

namespace voltaro {
namespace {

std::optional<tiles::LatLon> shownCarPosition() {
  const auto& car = globals().anzeigeAutoProfile;
  if (!car) return std::nullopt;
  const Location& location = car->autoInfos.location;
  return tiles::LatLon{location.gpsLatitude, location.gpsLongitude};
}

// Holds the repository until the save is done; the screen may be gone by then.
QCoro::Task<> saveLocalData(std::shared_ptr<AutoProfileRepository> repository) {
  co_await repository->saveLocalData();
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
  if (const auto repository = globals().autoProfileRepository) {
    startFromUi(saveLocalData(repository), title());
  }
}

}  // namespace voltaro
