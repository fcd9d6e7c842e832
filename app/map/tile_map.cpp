/*
 * Converts between latitude/longitude and Web Mercator world pixels, picks the tiles that cover a
 * view, and keeps a map camera and its tile list model in step. TileMap stores its centre as a
 * zoom-independent world fraction. Each setter ends in update, which recomputes the covering tiles
 * and hands them to TileListModel::show, then emits viewChanged. show resets the model only when
 * the tile ids or the base URL change; otherwise it reports only new positions, so delegates keep
 * their images while the map is dragged.
 */
#include "app/map/tile_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/support/settings.h"

namespace voltaro {
namespace tiles {
namespace {

// The remainder of a / b in [0, b), also for negative a.
double wrapped(double a, double b) {
  // fmod keeps the sign of a, so wrapped(-30, 360) first gets -30 and then shifts it to 330.
  const double r = std::fmod(a, b);
  return r < 0 ? r + b : r;
}

// The integer form wraps tile columns: column -1 of 4 gives -1 % 4 = -1, which becomes 3, the last
// column.
int wrapped(int a, int b) {
  const int r = a % b;
  return r < 0 ? r + b : r;
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace

int clampZoom(int zoom) {
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double worldSize(int zoom) {
  // ldexp scales 256 by 2^z exactly, so zoom 3 gives 2048 pixels.
  return std::ldexp(static_cast<double>(kTileSize), clampZoom(zoom));
}

QPointF worldPixel(LatLon point, int zoom) {
  const double size = worldSize(zoom);
  // Clamping keeps tan finite and y inside the square, from about 0 at the north edge to about 1
  // at the south edge.
  const double lat = radians(std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude));
  // Longitude 0 gives 0.5, the middle, and 180 gives 1.0. Values outside -180..180 are not
  // wrapped.
  const double x = (point.longitude + 180.0) / 360.0;
  // Latitude 0 gives tan 0 = 0, so y = 0.5.
  const double y = (1.0 - std::asinh(std::tan(lat)) / std::numbers::pi) / 2.0;
  return {x * size, y * size};
}

LatLon fromWorldPixel(QPointF pixel, int zoom) {
  const double size = worldSize(zoom);
  const double x = pixel.x() / size;
  const double y = pixel.y() / size;
  // This inverts worldPixel without clamping, so pixels above or below the square yield latitudes
  // beyond kMaxLatitude, and x outside [0, size) yields longitudes outside -180..180.
  return {degrees(std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y)))), x * 360.0 - 180.0};
}

TileId tileAt(LatLon point, int zoom) {
  const int z = clampZoom(zoom);
  const int count = 1 << z;
  const QPointF pixel = worldPixel(point, z);
  // Wrapping puts longitude 180, whose pixel lies at the world's right edge, into column 0.
  const int x = wrapped(static_cast<int>(std::floor(pixel.x() / kTileSize)), count);
  // The clamped edges may round to just outside the square; the south edge belongs to the
  // last row.
  const int y = std::clamp(static_cast<int>(std::floor(pixel.y() / kTileSize)), 0, count - 1);
  // z is the clamped zoom, so a request for zoom 25 names a zoom-19 tile.
  return {z, x, y};
}

std::vector<PlacedTile> coveringTiles(QPointF centre, int zoom, QSizeF size) {
  std::vector<PlacedTile> placed;
  // A zero or negative width or height covers nothing.
  if (size.isEmpty()) return placed;
  const int z = clampZoom(zoom);
  const int count = 1 << z;
  // left and top are the world pixel under the view's top-left corner.
  const double left = centre.x() - size.width() / 2;
  const double top = centre.y() - size.height() / 2;
  const auto firstIndex = [](double from) {
    return static_cast<int>(std::floor(from / kTileSize));
  };
  // ceil minus one stops an edge lying exactly on a tile boundary from adding a tile: a right edge
  // at 512 gives column 1, not 2.
  const auto lastIndex = [](double to) { return static_cast<int>(std::ceil(to / kTileSize)) - 1; };
  // Rows are clipped to the world square, but columns are not, so a view reaching left of x = 0
  // gets negative columns that wrap below.
  const int firstRow = std::max(firstIndex(top), 0);
  const int lastRow = std::min(lastIndex(top + size.height()), count - 1);
  const int firstColumn = firstIndex(left);
  const int lastColumn = lastIndex(left + size.width());
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // Example: at zoom 1 (count 2), a 600x256 view centred on (256, 128) has left -44, columns
      // -1..2 and row 0. Column -1 becomes tile x 1, placed at -212; column 2 becomes tile x 0,
      // placed at 556.
      placed.push_back({{z, wrapped(column, count), row},
                        {double(column) * kTileSize - left, double(row) * kTileSize - top}});
    }
  }
  return placed;
}

QString tileUrl(const QString& baseUrl, TileId id) {
  QString base = baseUrl;
  while (base.endsWith('/')) base.chop(1);
  return QStringLiteral("%1/%2/%3/%4.png").arg(base).arg(id.z).arg(id.x).arg(id.y);
}

}  // namespace tiles

int TileListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invalid root index has rows.
  return parent.isValid() ? 0 : static_cast<int>(tiles_.size());
}

QVariant TileListModel::data(const QModelIndex& index, int role) const {
  // checkIndex rejects rows out of range and indexes of another model, which then get an empty
  // QVariant.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const tiles::PlacedTile& tile = tiles_[static_cast<size_t>(index.row())];
  switch (role) {
    case UrlRole:
      return tiles::tileUrl(baseUrl_, tile.id);
    case XRole:
      return tile.topLeft.x();
    case YRole:
      return tile.topLeft.y();
    default:
      return {};
  }
}

QHash<int, QByteArray> TileListModel::roleNames() const {
  return {{UrlRole, "url"}, {XRole, "x"}, {YRole, "y"}};
}

void TileListModel::show(std::vector<tiles::PlacedTile> placed, const QString& baseUrl) {
  // The lists match only with the same count and the same ids in order; topLeft is ignored.
  const bool sameTiles =
      baseUrl == baseUrl_ && std::equal(placed.begin(), placed.end(), tiles_.begin(), tiles_.end(),
                                        [](const auto& a, const auto& b) { return a.id == b.id; });
  if (!sameTiles) {
    // A reset makes the view rebuild its delegates, which load new images.
    beginResetModel();
    tiles_ = std::move(placed);
    baseUrl_ = baseUrl;
    endResetModel();
    return;
  }
  tiles_ = std::move(placed);
  // Only x and y are reported, so delegates keep their url and image. The check avoids asking for
  // index(-1) on an empty list.
  if (!tiles_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {XRole, YRole});
}

TileMap::TileMap(QObject* parent)
    : QObject(parent), baseUrl_(QString::fromStdString(serviceSettings().tileServerUrl)) {}

QPointF TileMap::centrePixel() const {
  // At zoom 0, the default centre (0.5, 0.5) gives world pixel (128, 128).
  return centre_ * tiles::worldSize(zoom_);
}

double TileMap::centerLatitude() const {
  return tiles::fromWorldPixel(centrePixel(), zoom_).latitude;
}

double TileMap::centerLongitude() const {
  return tiles::fromWorldPixel(centrePixel(), zoom_).longitude;
}

void TileMap::setCenterLatitude(double latitude) {
  const QPointF pixel = tiles::worldPixel({latitude, centerLongitude()}, zoom_);
  setCentreFraction({centre_.x(), pixel.y() / tiles::worldSize(zoom_)});
}

void TileMap::setCenterLongitude(double longitude) {
  // Latitude has no effect on x. Longitude 190 gives a fraction of about 1.028, which
  // setCentreFraction wraps to about 0.028, i.e. -170.
  const QPointF pixel = tiles::worldPixel({0.0, longitude}, zoom_);
  setCentreFraction({pixel.x() / tiles::worldSize(zoom_), centre_.y()});
}

void TileMap::setZoom(int zoom) {
  const int clamped = tiles::clampZoom(zoom);
  // An unchanged clamped zoom returns early, so no tiles are rebuilt and no signal is emitted.
  if (clamped == zoom_) return;
  zoom_ = clamped;
  update();
}

void TileMap::setViewWidth(double width) {
  if (width == size_.width()) return;
  size_.setWidth(width);
  update();
}

void TileMap::setViewHeight(double height) {
  if (height == size_.height()) return;
  size_.setHeight(height);
  update();
}

void TileMap::setBaseUrl(const QString& url) {
  if (url == baseUrl_) return;
  baseUrl_ = url;
  update();
}

QPointF TileMap::project(double latitude, double longitude) const {
  const double size = tiles::worldSize(zoom_);
  QPointF offset = tiles::worldPixel({latitude, longitude}, zoom_) - centrePixel();
  // This picks the nearest copy of the world. At size 1024, a raw offset of 900 becomes
  // wrapped(1412, 1024) - 512 = -124, the copy to the left.
  offset.setX(tiles::wrapped(offset.x() + size / 2, size) - size / 2);
  return viewCentre() + offset;
}

void TileMap::pan(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  // Dragging the content right moves the centre left, hence the subtraction.
  setCentreFraction(centre_ - QPointF(dx, dy) / tiles::worldSize(zoom_));
}

void TileMap::zoomBy(int steps, double x, double y) {
  const int zoom = tiles::clampZoom(zoom_ + steps);
  if (zoom == zoom_) return;
  const QPointF fromCentre = QPointF(x, y) - viewCentre();
  // anchor is the world fraction under (x, y) at the old zoom. Going from zoom 0 to 1 with a point
  // 64 px right of centre gives anchor = centre + 0.25, and the new centre becomes anchor - 64/512
  // = centre + 0.125.
  const QPointF anchor = centre_ + fromCentre / tiles::worldSize(zoom_);
  zoom_ = zoom;
  // zoom_ is set first so that worldSize uses the new zoom, and setCentreFraction's update then
  // runs once.
  setCentreFraction(anchor - fromCentre / tiles::worldSize(zoom_));
}

void TileMap::zoomBy(int steps) {
  const QPointF centre = viewCentre();
  zoomBy(steps, centre.x(), centre.y());
}

void TileMap::setCentreFraction(QPointF fraction) {
  // Only x wraps. y is left free, so the view can sit past the poles, where coveringTiles yields
  // no rows.
  centre_ = {tiles::wrapped(fraction.x(), 1.0), fraction.y()};
  update();
}

void TileMap::update() {
  tiles_.show(tiles::coveringTiles(centrePixel(), zoom_, size_), baseUrl_);
  emit viewChanged();
}

}  // namespace voltaro
