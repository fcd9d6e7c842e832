#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QString>
#include <optional>

#include "app/map/tile_map.h"
#include "core/repository/auto_profile_repository.h"

namespace voltaro {

// The state of the map screen, made when the screen opens and dropped when it closes: where the
// shown car stands, the user's position (taken to be the car's) and the route flag. It reads
// the shared profile once and does not follow later fetches.
class OsmCarMapState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool positioned READ positioned CONSTANT)
  Q_PROPERTY(double carLatitude READ carLatitude CONSTANT)
  Q_PROPERTY(double carLongitude READ carLongitude CONSTANT)
  Q_PROPERTY(double userLatitude READ userLatitude CONSTANT)
  Q_PROPERTY(double userLongitude READ userLongitude CONSTANT)
  Q_PROPERTY(bool showRoute READ showRoute CONSTANT)

 public:
  // Stores the route flag through `repository` (none: only in memory).
  explicit OsmCarMapState(AutoProfileRepository* repository, QObject* parent = nullptr);
  // As the screen makes it: through the repository of the running window's core.
  explicit OsmCarMapState(QObject* parent = nullptr);

  // Whether the user's position is known; until then the screen shows only the waiting text.
  bool positioned() const { return userPosition_.has_value(); }
  double carLatitude() const { return carPosition_.value_or(tiles::LatLon()).latitude; }
  double carLongitude() const { return carPosition_.value_or(tiles::LatLon()).longitude; }
  double userLatitude() const { return userPosition_.value_or(tiles::LatLon()).latitude; }
  double userLongitude() const { return userPosition_.value_or(tiles::LatLon()).longitude; }
  bool showRoute() const { return showRoute_; }

  // The screen is left: stores the route flag when it differs from the stored one. The save
  // runs on by itself and needs nothing of this object.
  Q_INVOKABLE void close();

 private:
  std::optional<tiles::LatLon> carPosition_;
  std::optional<tiles::LatLon> userPosition_;
  bool showRoute_ = true;
  AutoProfileRepository* repository_;
};

}  // namespace voltaro
