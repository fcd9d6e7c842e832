#include "app/qml_types.h"

#include <QtQml>

#include "app/map/osm_car_map_screen.h"
#include "app/map/tile_map.h"

namespace voltaro {

// Registers TileMap and OsmCarMapState as creatable QML types in module Voltaro 1.0.
void registerQmlTypes() {
  qmlRegisterType<TileMap>("Voltaro", 1, 0, "TileMap");
  qmlRegisterType<OsmCarMapState>("Voltaro", 1, 0, "OsmCarMapState");
}

}  // namespace voltaro
