#include "app/map/osm_car_map_screen.h"

#include <QCoro/QCoroTask>

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

std::optional<tiles::LatLon> shownCarPosition() {
  const auto& car = globals().anzeigeAutoProfile;
  if (!car) return std::nullopt;
  const Location& location = car->autoInfos.location;
  return tiles::LatLon{location.gpsLatitude, location.gpsLongitude};
}

}  // namespace

OsmCarMapState::OsmCarMapState(QObject* parent) : OsmCarMapState(runningRepository(), parent) {}

OsmCarMapState::OsmCarMapState(AutoProfileRepository* repository, QObject* parent)
    : QObject(parent),
      carPosition_(shownCarPosition()),
      userPosition_(carPosition_),
      repository_(repository) {
  const auto& local = globals().lokaleDaten;
  // A device record without the flag shows the route.
  showRoute_ = local ? local->showRoute.value_or(true) : true;
}

void OsmCarMapState::close() {
  const auto& local = globals().lokaleDaten;
  if (!local || local->showRoute == showRoute_) return;
  local->showRoute = showRoute_;
  // The repository lives as long as the program: the save may outlast the screen.
  if (repository_) startFromUi(repository_->saveLocalData(), runningTexts().routeZumAuto());
}

}  // namespace voltaro
