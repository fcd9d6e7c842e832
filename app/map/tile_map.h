#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QAbstractListModel>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace voltaro {

// Web-Mercator slippy-map tiles: at zoom z the world is a square of 256 * 2^z pixels, cut into
// 2^z x 2^z tiles of 256 pixels, x growing eastwards from longitude -180 and y southwards from
// latitude +85.0511 (the square's edge; Mercator never reaches the poles).
namespace tiles {

inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 0;
inline constexpr int kMaxZoom = 19;  // the deepest zoom tile servers draw
inline constexpr double kMaxLatitude = 85.0511287798066;

struct LatLon {
  double latitude = 0.0;
  double longitude = 0.0;
};

struct TileId {
  int z = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileId&) const = default;
};

// A tile and where its top left corner lies in a view.
struct PlacedTile {
  TileId id;
  QPointF topLeft;
};

int clampZoom(int zoom);
// Edge length of the whole world in pixels.
double worldSize(int zoom);
// The world pixel of a point; the latitude is clamped to the Mercator square, a longitude
// outside -180..180 lies left or right of the square.
QPointF worldPixel(LatLon point, int zoom);
LatLon fromWorldPixel(QPointF pixel, int zoom);
TileId tileAt(LatLon point, int zoom);

// The tiles that cover a view of `size` whose centre shows world pixel `centre`, row by row.
// Columns wrap around the world (so a wide view repeats it); rows above the north edge or
// below the south edge have no tiles.
std::vector<PlacedTile> coveringTiles(QPointF centre, int zoom, QSizeF size);

// The address of a tile below a tile server's base address: base/{z}/{x}/{y}.png.
QString tileUrl(const QString& baseUrl, TileId id);

}  // namespace tiles

// The tiles of a map view as a list model (roles url, x, y), so a Repeater keeps its images
// while the map is dragged and only rebuilds them when other tiles come into view.
class TileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { UrlRole = Qt::UserRole + 1, XRole, YRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void show(std::vector<tiles::PlacedTile> placed, const QString& baseUrl);

 private:
  std::vector<tiles::PlacedTile> tiles_;
  QString baseUrl_;
};

// The camera of a slippy map: centre, zoom and view size, the tiles that fill the view and
// where a coordinate appears in it. No bounds: the map can be dragged past the poles (where it
// shows nothing) and around the world.
class TileMap : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double centerLatitude READ centerLatitude WRITE setCenterLatitude NOTIFY viewChanged)
  Q_PROPERTY(
      double centerLongitude READ centerLongitude WRITE setCenterLongitude NOTIFY viewChanged)
  Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY viewChanged)
  Q_PROPERTY(int minimumZoom READ minimumZoom CONSTANT)
  Q_PROPERTY(int maximumZoom READ maximumZoom CONSTANT)
  Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewChanged)
  Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
  Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY viewChanged)
  Q_PROPERTY(QAbstractItemModel* tiles READ tiles CONSTANT)

 public:
  explicit TileMap(QObject* parent = nullptr);

  double centerLatitude() const;
  double centerLongitude() const;
  int zoom() const { return zoom_; }
  int minimumZoom() const { return tiles::kMinZoom; }
  int maximumZoom() const { return tiles::kMaxZoom; }
  double viewWidth() const { return size_.width(); }
  double viewHeight() const { return size_.height(); }
  QString baseUrl() const { return baseUrl_; }
  QAbstractItemModel* tiles() { return &tiles_; }

  void setCenterLatitude(double latitude);
  void setCenterLongitude(double longitude);
  void setZoom(int zoom);
  void setViewWidth(double width);
  void setViewHeight(double height);
  void setBaseUrl(const QString& url);

  // Where a coordinate appears in the view; of the world's copies side by side, the one
  // nearest the centre.
  Q_INVOKABLE QPointF project(double latitude, double longitude) const;
  // Moves the map content by (dx, dy) view pixels, as a drag does.
  Q_INVOKABLE void pan(double dx, double dy);
  // Zooms in (steps > 0) or out, keeping the view point (x, y) over the same place.
  Q_INVOKABLE void zoomBy(int steps, double x, double y);
  // Zooms around the view's centre.
  Q_INVOKABLE void zoomBy(int steps);

 signals:
  void viewChanged();

 private:
  QPointF viewCentre() const { return {size_.width() / 2, size_.height() / 2}; }
  QPointF centrePixel() const;
  void setCentreFraction(QPointF fraction);
  void update();

  // The centre as a fraction of the world's edge, x within [0, 1); independent of the zoom.
  QPointF centre_{0.5, 0.5};
  int zoom_ = tiles::kMinZoom;
  QSizeF size_{0, 0};
  QString baseUrl_;
  TileListModel tiles_;
};

}  // namespace voltaro
