// The map: tile math and the map's camera, the tile endpoint of the simulated cloud reached
// through the map's network managers, the map card's switch and the map screen's route flag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoro/QCoroNetworkReply>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <chrono>
#include <memory>

#include "app/cards/card_osm.h"
#include "app/forms/form_ladeprogramm.h"
#include "app/map/map_network.h"
#include "app/map/osm_car_map_screen.h"
#include "app/map/tile_map.h"
#include "core/app_initializer_service.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/block_on.h"
#include "core/version.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "sim/proxy_server.h"
#include "tests/app/german_texts.h"
#include "tests/support/temp_data_dir.h"
#include "tests/support/wait_until.h"

namespace voltaro {
namespace {

using namespace std::chrono_literals;
using tiles::LatLon;
using tiles::TileId;

using testing::waitUntil;

// The predicate never holds, so `waitUntil` spends the whole span. Tests use this after an action
// to give queued work time to run before asserting that something did not happen.
void runEventsFor(std::chrono::milliseconds span) {
  waitUntil([] { return false; }, span);
}

// ---- Tile math ----

TEST(TileMath, TileOfKnownPlaces) {
  struct Case {
    LatLon point;
    int zoom;
    TileId tile;
  };
  // Columns count eastward from -180 and rows southward from the top edge, and each is the floor
  // of the fraction times 2^zoom. At zoom 1, point 0,0 lies on the corner of four tiles and takes
  // (1,1). At zoom 2, longitude 180 gives column 4, which wraps to 0, and -190 wraps to 170 east,
  // giving floor(3.89) = 3. Zoom 25 clamps to 19, where the centre is column and row 2^18.
  const Case cases[] = {
      {{52.5163, 13.3777}, 12, {12, 2200, 1343}},    // Berlin, Brandenburg Gate
      {{-33.8568, 151.2153}, 12, {12, 3768, 2457}},  // Sydney Opera House
      {{40.6892, -74.0445}, 12, {12, 1205, 1540}},   // Statue of Liberty
      {{64.1466, -21.9426}, 7, {7, 56, 34}},         // Reykjavik
      {{0.0, 0.0}, 1, {1, 1, 1}},
      {{52.5, 13.4}, 0, {0, 0, 0}},
      // Beyond the Mercator square: clamped to its edge rows, wrapped around the world.
      {{90.0, 0.0}, 2, {2, 2, 0}},
      {{-90.0, 0.0}, 2, {2, 2, 3}},
      {{0.0, 180.0}, 2, {2, 0, 2}},
      {{0.0, -190.0}, 2, {2, 3, 2}},
      // Zoom outside 0..19 is clamped.
      {{0.0, 0.0}, 25, {19, 1 << 18, 1 << 18}},
      {{0.0, 0.0}, -2, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Prints the point and zoom, because all cases share one loop.
    EXPECT_EQ(tiles::tileAt(c.point, c.zoom), c.tile)
        << c.point.latitude << "," << c.point.longitude << " @" << c.zoom;
  }
}

// `worldSize` is 256 × 2^zoom pixels per side, and zooms above 19 use 19's size. Projecting to
// world pixels and back must return each point within 1e-9 degrees, including at latitude 85 and
// at -179.9 next to the date line.
TEST(TileMath, WorldPixelsRoundTrip) {
  EXPECT_EQ(tiles::worldSize(0), 256.0);
  EXPECT_EQ(tiles::worldSize(12), 256.0 * 4096);
  EXPECT_EQ(tiles::worldSize(30), tiles::worldSize(19));
  const LatLon points[] = {{52.5163, 13.3777}, {-33.8568, 151.2153}, {85.0, -179.9}, {0, 0}};
  for (const LatLon p : points) {
    for (const int zoom : {0, 7, 12, 19}) {
      const LatLon back = tiles::fromWorldPixel(tiles::worldPixel(p, zoom), zoom);
      EXPECT_NEAR(back.latitude, p.latitude, 1e-9) << zoom;
      EXPECT_NEAR(back.longitude, p.longitude, 1e-9) << zoom;
    }
  }
}

TEST(TileMath, CoveringTilesWrapColumnsAndClipRows) {
  using tiles::PlacedTile;
  // The centre is given in world pixels, and each tile's `topLeft` is in view pixels from the
  // view's top-left corner. Flattening to pairs lets `ElementsAre` check both the order and the
  // positions.
  const auto covering = [](QPointF centre, int zoom, QSizeF size) {
    std::vector<std::pair<TileId, QPointF>> out;
    for (const PlacedTile& t : tiles::coveringTiles(centre, zoom, size)) {
      out.emplace_back(t.id, t.topLeft);
    }
    return out;
  };
  using P = std::pair<TileId, QPointF>;
  // A view exactly on one tile needs that tile only; a pixel further, its neighbour too.
  EXPECT_THAT(covering({1152, 1152}, 3, {256, 256}), ::testing::ElementsAre(P{{3, 4, 4}, {0, 0}}));
  EXPECT_THAT(covering({1153, 1152}, 3, {256, 256}),
              ::testing::ElementsAre(P{{3, 4, 4}, {-1, 0}}, P{{3, 5, 4}, {255, 0}}));
  // Across the date line, columns wrap; rows go top to bottom.
  EXPECT_THAT(covering({0, 256}, 1, {512, 256}),
              ::testing::ElementsAre(P{{1, 1, 0}, {0, -128}}, P{{1, 0, 0}, {256, -128}},
                                     P{{1, 1, 1}, {0, 128}}, P{{1, 0, 1}, {256, 128}}));
  // North of the world there is nothing to draw.
  EXPECT_THAT(covering({256, 0}, 1, {256, 256}),
              ::testing::ElementsAre(P{{1, 0, 0}, {-128, 128}}, P{{1, 1, 0}, {128, 128}}));
  // A view from y -1128 to -872 lies wholly north of the world, so no tile covers it.
  EXPECT_TRUE(covering({256, -1000}, 1, {256, 256}).empty());
  // A view wider than the world repeats it.
  EXPECT_THAT(covering({128, 128}, 0, {600, 256}),
              ::testing::ElementsAre(P{{0, 0, 0}, {-84, 0}}, P{{0, 0, 0}, {172, 0}},
                                     P{{0, 0, 0}, {428, 0}}));
  // A view of zero width covers nothing.
  EXPECT_TRUE(covering({128, 128}, 0, {0, 256}).empty());
}

// The second call shows that a trailing slash on the base does not double the separator.
TEST(TileMath, TileUrlBelowTheBaseAddress) {
  const TileId tile{12, 2200, 1343};
  EXPECT_EQ(tiles::tileUrl("http://127.0.0.1:9/tiles", tile),
            "http://127.0.0.1:9/tiles/12/2200/1343.png");
  EXPECT_EQ(tiles::tileUrl("http://127.0.0.1:9/tiles/", tile),
            "http://127.0.0.1:9/tiles/12/2200/1343.png");
}

// ---- The map's camera ----

class TileMapTest : public ::testing::Test {
 protected:
  static constexpr LatLon kBerlin{52.5163, 13.3777};
  // Lies north-east of `kBerlin`, so it projects right of and above the centre.
  static constexpr LatLon kAlexanderplatz{52.5219, 13.4132};  // in the view, up and right

  // An 800 × 600 view puts the centre at view pixel (400, 300), which the tests below rely on.
  void SetUp() override {
    map.setViewWidth(800);
    map.setViewHeight(600);
    map.setZoom(12);
    map.setCenterLatitude(kBerlin.latitude);
    map.setCenterLongitude(kBerlin.longitude);
  }

  // Gives view pixels for a coordinate under the map's current centre, zoom and view size.
  QPointF projected(LatLon p) const { return map.project(p.latitude, p.longitude); }

  // The tiles of the model as (url, x, y).
  std::vector<std::tuple<QString, double, double>> modelTiles() {
    // The model has one row per placed tile, carrying its URL and its view position in separate
    // roles.
    QAbstractItemModel& model = *map.tiles();
    std::vector<std::tuple<QString, double, double>> out;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex i = model.index(row, 0);
      out.emplace_back(model.data(i, TileListModel::UrlRole).toString(),
                       model.data(i, TileListModel::XRole).toDouble(),
                       model.data(i, TileListModel::YRole).toDouble());
    }
    return out;
  }

  TileMap map;
};

// View y grows downward, so a point north of the centre has y below 300. Panning by (37, -12)
// moves every projected point by exactly that amount: Berlin goes from (400, 300) to (437, 288).
TEST_F(TileMapTest, CentreIsInTheMiddleAndADragMovesEverythingAlong) {
  EXPECT_NEAR(map.centerLatitude(), kBerlin.latitude, 1e-9);
  EXPECT_NEAR(map.centerLongitude(), kBerlin.longitude, 1e-9);
  const QPointF centre = projected(kBerlin);
  EXPECT_NEAR(centre.x(), 400, 1e-6);
  EXPECT_NEAR(centre.y(), 300, 1e-6);

  const QPointF before = projected(kAlexanderplatz);
  EXPECT_GT(before.x(), 400);
  EXPECT_LT(before.y(), 300);
  map.pan(37, -12);
  EXPECT_NEAR(projected(kBerlin).x(), 437, 1e-6);
  EXPECT_NEAR(projected(kBerlin).y(), 288, 1e-6);
  EXPECT_NEAR(projected(kAlexanderplatz).x(), before.x() + 37, 1e-6);
  EXPECT_NEAR(projected(kAlexanderplatz).y(), before.y() - 12, 1e-6);
}

// `zoomBy` changes the zoom by whole steps and keeps the place under the given view point still;
// without a point, it zooms around the view centre. A step past the limits clamps to `kMaxZoom` or
// `kMinZoom`.
TEST_F(TileMapTest, ZoomKeepsThePlaceUnderTheCursorAndStopsAtItsLimits) {
  const QPointF cursor = projected(kAlexanderplatz);
  map.zoomBy(3, cursor.x(), cursor.y());
  EXPECT_EQ(map.zoom(), 15);
  EXPECT_NEAR(projected(kAlexanderplatz).x(), cursor.x(), 1e-6);
  EXPECT_NEAR(projected(kAlexanderplatz).y(), cursor.y(), 1e-6);

  const LatLon middle{map.centerLatitude(), map.centerLongitude()};
  map.zoomBy(-1);  // around the centre
  EXPECT_EQ(map.zoom(), 14);
  EXPECT_NEAR(projected(middle).x(), 400, 1e-6);
  EXPECT_NEAR(projected(middle).y(), 300, 1e-6);

  int changes = 0;
  // Counting from here shows that a clamped jump of 50 steps is a single `viewChanged`, and that
  // zooming in at the deepest zoom emits nothing.
  QObject::connect(&map, &TileMap::viewChanged, [&] { ++changes; });
  const QPointF there = projected(kAlexanderplatz);
  map.zoomBy(50, there.x(), there.y());
  EXPECT_EQ(map.zoom(), tiles::kMaxZoom);
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(projected(kAlexanderplatz).x(), there.x(), 1e-6) << "clamped, still at the cursor";
  EXPECT_NEAR(projected(kAlexanderplatz).y(), there.y(), 1e-6);
  map.zoomBy(1, there.x(), there.y());
  EXPECT_EQ(changes, 1) << "no change past the deepest zoom";
  map.setZoom(-4);
  EXPECT_EQ(map.zoom(), tiles::kMinZoom);
}

// Centre 179.9 E and point 179.9 W are 0.2 degrees apart across the date line. At zoom 12 the
// point therefore projects 0.2 / 360 × 1,048,576 ≈ 582.5 pixels right of 400, not almost a world
// to the left. Panning by three world widths wraps the centre longitude back to 179.9.
TEST_F(TileMapTest, ACoordinateShowsOnTheWorldCopyNearestTheCentre) {
  map.setCenterLongitude(179.9);
  map.setCenterLatitude(0);
  // 0.2 degrees east across the date line, not 359.8 degrees west.
  const QPointF east = map.project(0, -179.9);
  EXPECT_NEAR(east.x() - 400, 0.2 / 360 * tiles::worldSize(12), 1e-6);
  map.pan(tiles::worldSize(12) * 3, 0);  // three times around the world
  EXPECT_NEAR(map.centerLongitude(), 179.9, 1e-9);
}

TEST_F(TileMapTest, TilesFillTheViewAndKeepTheirRowsWhileDragged) {
  // A 512 x 256 view at zoom 3 whose left edge is 100 pixels into tile column 3.
  const LatLon centre = tiles::fromWorldPixel({3 * 256 + 100 + 256, 4 * 256 + 128}, 3);
  map.setZoom(3);
  map.setCenterLatitude(centre.latitude);
  map.setCenterLongitude(centre.longitude);
  map.setViewWidth(512);
  map.setViewHeight(256);
  // Expected paths are appended to this prefix, so the test does not depend on the configured
  // server.
  const QString base = map.baseUrl();
  const auto expectTiles = [&](std::vector<std::tuple<QString, double, double>> expected) {
    const auto shown = modelTiles();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(std::get<0>(shown[i]), base + std::get<0>(expected[i]));
      EXPECT_NEAR(std::get<1>(shown[i]), std::get<1>(expected[i]), 1e-6) << i;
      EXPECT_NEAR(std::get<2>(shown[i]), std::get<2>(expected[i]), 1e-6) << i;
    }
  };
  // The view spans world 868 to 1380, so column 3 is drawn at 768 - 868 = -100, column 4 at 156,
  // and column 5 at 412 to cover the right edge.
  expectTiles({{"/3/3/4.png", -100, 0}, {"/3/4/4.png", 156, 0}, {"/3/5/4.png", 412, 0}});

  // A reset means the set of tiles changed, while `dataChanged` means the same tiles only moved;
  // the counts tell the two apart.
  QAbstractItemModel& model = *map.tiles();
  int resets = 0;
  int moves = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++moves; });
  // While the same tiles cover the view they only move, so their images stay.
  map.pan(50, 0);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(moves, 1);
  expectTiles({{"/3/3/4.png", -50, 0}, {"/3/4/4.png", 206, 0}, {"/3/5/4.png", 462, 0}});
  // Past the edge of column 3, column 2 comes into view.
  map.pan(60, 0);
  EXPECT_EQ(resets, 1);
  expectTiles({{"/3/2/4.png", -246, 0}, {"/3/3/4.png", 10, 0}, {"/3/4/4.png", 266, 0}});
}

// The settings are installed only around the constructor and restored to defaults before the view
// is sized. The tile URL still uses the loopback base, so the base is taken by the time the map is
// built. A 10 × 10 view at the starting position shows the single tile 0/0/0.
TEST(TileMapSettings, BaseAddressComesFromTheSettings) {
  ServiceSettings settings = ServiceSettings::defaults();
  settings.tileServerUrl = "http://127.0.0.1:9/kacheln";
  installServiceSettings(settings);
  TileMap map;
  installServiceSettings(ServiceSettings::defaults());
  map.setViewWidth(10);
  map.setViewHeight(10);
  ASSERT_EQ(map.tiles()->rowCount(), 1);
  EXPECT_EQ(map.tiles()->data(map.tiles()->index(0, 0), TileListModel::UrlRole).toString(),
            "http://127.0.0.1:9/kacheln/0/0/0.png");
}

// ---- Tiles of the simulated cloud, fetched the way the map's images fetch them ----

class SimTileServerTest : public ::testing::Test {
 protected:
  struct Fetched {
    int status = 0;
    QString contentType;
    QByteArray body;
  };

  // Builds the URL from the cloud's tile server address plus `path` and sends a GET on the given
  // manager. It then blocks on a coroutine that waits up to 5000 ms for the reply to finish. The
  // reply is owned here and freed when `fetch` returns, after its status, content type and body
  // are copied out.
  Fetched fetch(QNetworkAccessManager& manager, const std::string& path) {
    const QUrl url(QString::fromStdString(cloud.settings().tileServerUrl + path));
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    blockOn([](QNetworkReply* r) -> QCoro::Task<> {
      co_await qCoro(r).waitForFinished(std::chrono::milliseconds(5000));
    }(reply.get()));
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->readAll()};
  }

  sim::CarCloud cloud;
};

// Checks two managers: the one `installMapNetwork` gives the QML engine, and one made directly by
// the factory. Each must send the request under the cloud's /tiles path with `mapUserAgent()` as
// User-Agent. Clearing the log before each fetch makes the single logged request attributable to
// that manager.
TEST_F(SimTileServerTest, TileRequestsNameTheApplication) {
  QQmlEngine engine;
  installMapNetwork(engine);
  MapNetworkAccessManagerFactory factory;
  std::unique_ptr<QNetworkAccessManager> own(factory.create(nullptr));
  for (QNetworkAccessManager* manager : {engine.networkAccessManager(), own.get()}) {
    cloud.clearRequests();
    ASSERT_EQ(fetch(*manager, "/12/2200/1343.png").status, 200);
    const auto requests = cloud.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/tiles/12/2200/1343.png");
    EXPECT_EQ(requests[0].header("User-Agent"), mapUserAgent().toStdString());
  }
  // The agent must begin with the application name, the build version and an opening parenthesis.
  EXPECT_TRUE(mapUserAgent().startsWith("Voltaro/" VOLTARO_VERSION " ("));
}

TEST_F(SimTileServerTest, TileIsAPngOf256Pixels) {
  QQmlEngine engine;
  installMapNetwork(engine);
  const Fetched tile = fetch(*engine.networkAccessManager(), "/12/2200/1343.png");
  ASSERT_EQ(tile.status, 200);
  EXPECT_EQ(tile.contentType, "image/png");
  // 33 bytes is the 8-byte signature plus the IHDR chunk: 4-byte length, 4-byte type, 13 bytes of
  // data and a 4-byte CRC. The checks below read the type at offset 12 and the width and height at
  // offset 16.
  ASSERT_GE(tile.body.size(), 33);
  EXPECT_EQ(tile.body.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(tile.body.mid(12, 4), "IHDR");
  EXPECT_EQ(tile.body.mid(16, 8), QByteArray("\0\0\1\0\0\0\1\0", 8)) << "256 x 256";

  const QImage image = QImage::fromData(tile.body, "PNG");
  ASSERT_FALSE(image.isNull()) << "zlib stream and CRCs are valid";
  EXPECT_EQ(image.size(), QSize(256, 256));
  // Compares the left-edge pixel with the centre pixel of the same tile, then the centre of the
  // tile one column east with this one.
  EXPECT_NE(image.pixel(0, 128), image.pixel(128, 128)) << "a grid line on the left edge";
  const QImage neighbour =
      QImage::fromData(fetch(*engine.networkAccessManager(), "/12/2201/1343.png").body, "PNG");
  EXPECT_NE(neighbour.pixel(128, 128), image.pixel(128, 128)) << "neighbours differ in shade";
}

// At zoom 3 there are 8 columns and rows, so index 8 is out of range. Zoom 20, a negative or
// non-numeric index, and a non-PNG extension also give 404. The last tile at zoom 19, with 524287
// = 2^19 - 1, is served.
TEST_F(SimTileServerTest, NoSuchTile) {
  QNetworkAccessManager manager;
  for (const char* path :
       {"/3/8/0.png", "/3/0/8.png", "/20/0/0.png", "/3/-1/0.png", "/3/a/0.png", "/3/1/1.jpg"}) {
    EXPECT_EQ(fetch(manager, path).status, 404) << path;
  }
  EXPECT_EQ(fetch(manager, "/19/524287/524287.png").status, 200);
}

// ---- Map card and map screen on a started app ----

// The app started on a fresh data folder against the simulated cloud, with a proxy account at
// the simulated proxy server (in use or not).
class StartedAppTest : public ::testing::Test {
 protected:
  // Registered at the simulated proxy and saved as the app's proxy account, so uploads and their
  // stored results can be found under this name.
  static constexpr const char* kProxyUser = "owner@example.com";

  // The order matters. Settings are installed first, then the proxy account is created and the
  // app's proxy record saved, and only then does the app start, so startup reads that record.
  // `blockOn` returns once startup has finished.
  void startUp(bool proxyInUse) {
    ServiceSettings settings = cloud.settings();
    // Without a proxy the account keeps the placeholder address; making that the simulated
    // server's address shows any upload that should not happen.
    if (!proxyInUse) settings.proxyPlaceholderAddress = proxy.baseUrl();
    installServiceSettings(settings);
    proxy.addAccount(kProxyUser, "proxy-pw");
    auto account = ProxyServerGlobalConfig::create();
    account.dbAdresse = proxy.baseUrl();
    account.dbUserName = kProxyUser;
    account.dbPasswort = "proxy-pw";
    account.userErzeugt = true;
    blockOn(dir.database().saveProxyServerGlobalConfig(account));
    blockOn(AppInitializerService::startUp(dir.core()));
  }

  // Puts the defaults back, so the simulated servers' addresses do not reach later tests.
  void TearDown() override { installServiceSettings(ServiceSettings::defaults()); }

  // Reads the record from the database rather than from `globals()`, so comparisons show what was
  // actually written to disk.
  LokaleDaten stored() { return blockOn(dir.database().loadLokaleDaten()).value(); }

  // Keeps only requests to the sync-token route, which the notification record is uploaded on.
  std::vector<sim::LoggedRequest> uploads() const {
    std::vector<sim::LoggedRequest> out;
    for (const auto& r : proxy.requests()) {
      if (r.target == "/api/user/sync-token") out.push_back(r);
    }
    return out;
  }

  testing::TempDataDir dir;
  sim::CarCloud cloud;
  sim::ProxyServer proxy;
};

// The card's labels come from the German table. It reads the switch from the global local data,
// and after the global changes, `refresh` picks up the new value and emits `changed` exactly once.
TEST_F(StartedAppTest, CardShowsTheStoredSwitchAndReReadsOnRefresh) {
  startUp(false);
  CardOsm card(&dir.core().repository(), testing::de());
  EXPECT_EQ(card.buttonText(), "Karte");
  EXPECT_EQ(card.switchText(), "Nachricht Bewegung");
  EXPECT_FALSE(card.benachrichtigeBeiBewegung());
  int changes = 0;
  QObject::connect(&card, &CardOsm::changed, [&] { ++changes; });
  globals().lokaleDaten->benachrichtigungConfig.benachrichtigeBeiBewegung = true;
  card.refresh();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(card.benachrichtigeBeiBewegung());
}

// A stalled sync-token route holds the upload open, so the test can inspect memory, disk and the
// sent body while the upload is still pending. The setter must change the global field and emit
// `changed` before any event processing, then save, then upload.
TEST_F(StartedAppTest, SwitchSetsTheFieldBeforeWaitingThenSavesThenUploads) {
  startUp(true);
  proxy.setFault(sim::ProxyRoute::SyncToken, sim::Fault::stall());
  CardOsm card(&dir.core().repository(), testing::de());
  int changes = 0;
  QObject::connect(&card, &CardOsm::changed, [&] { ++changes; });

  card.setBenachrichtigeBeiBewegung(true);
  // Before any wait: what a minute tick running now would see.
  EXPECT_TRUE(globals().lokaleDaten->benachrichtigungConfig.benachrichtigeBeiBewegung);
  EXPECT_TRUE(card.benachrichtigeBeiBewegung());
  EXPECT_EQ(changes, 1);

  ASSERT_TRUE(waitUntil([&] { return !uploads().empty(); }));
  EXPECT_TRUE(stored().benachrichtigungConfig.benachrichtigeBeiBewegung)
      << "saved before the upload";
  // The body carries the whole notification record, including the push token, not just the changed
  // field.
  const auto sent = Json::parse(uploads().front().body);
  EXPECT_EQ(sent["benachrichtigeBeiBewegung"], true) << "the whole record is uploaded";
  EXPECT_EQ(sent["fcmToken"], globals().lokaleDaten->benachrichtigungConfig.fcmToken);

  // Clearing faults releases the stalled upload, after which the proxy stores the record on the
  // account.
  proxy.clearFaults();
  // The released upload ends on a loaded machine too; a long limit only guards a hang.
  ASSERT_TRUE(waitUntil([&] { return proxy.account(kProxyUser)->notificationSync.has_value(); },
                        std::chrono::seconds(30)));
  EXPECT_EQ((*proxy.account(kProxyUser)->notificationSync)["benachrichtigeBeiBewegung"], true);
}

// The card is destroyed right after its setter, so the save and the upload must run without it.
// The upload gets a 500. Waiting 200 ms after it lets any failure handling run, and the switch
// must still be set in memory and on disk while the proxy stores nothing.
TEST_F(StartedAppTest, FailedUploadLeavesTheSwitchSetAndSaved) {
  startUp(true);
  proxy.setFault(sim::ProxyRoute::SyncToken, sim::Fault::httpStatus(500));
  {
    CardOsm card(&dir.core().repository(), testing::de());
    card.setBenachrichtigeBeiBewegung(true);
  }  // the card may go while its save and upload run on
  ASSERT_TRUE(waitUntil([&] { return !uploads().empty(); }));
  runEventsFor(200ms);
  EXPECT_TRUE(globals().lokaleDaten->benachrichtigungConfig.benachrichtigeBeiBewegung);
  EXPECT_TRUE(stored().benachrichtigungConfig.benachrichtigeBeiBewegung);
  EXPECT_FALSE(proxy.account(kProxyUser)->notificationSync.has_value());
}

// Both forms start from the same shown profile. The first form toggles the flag back to its stored
// value before leaving, and the second really changes it. After the second upload lands, a 200 ms
// wait and a count of exactly one sync-token request show that the first form sent none.
TEST_F(StartedAppTest, ChargeFormUploadsTheFullBatteryFlagOnlyWhenItChanged) {
  startUp(true);
  auto shown = globals().anzeigeAutoProfile;
  {
    FormLadeprogramm unchanged(shown, &dir.core().repository(), testing::de());
    unchanged.setBenachrichtigeBeiAkkuVoll(true);
    unchanged.setBenachrichtigeBeiAkkuVoll(false);  // back to the stored value
    unchanged.leave();
  }
  FormLadeprogramm changed(shown, &dir.core().repository(), testing::de());
  changed.setBenachrichtigeBeiAkkuVoll(true);
  changed.leave();
  ASSERT_TRUE(waitUntil([&] { return proxy.account(kProxyUser)->notificationSync.has_value(); },
                        std::chrono::seconds(30)));
  EXPECT_EQ((*proxy.account(kProxyUser)->notificationSync)["benachrichtigeBeiAkkuVoll"], true);
  EXPECT_TRUE(stored().benachrichtigungConfig.benachrichtigeBeiAkkuVoll);
  runEventsFor(200ms);
  EXPECT_EQ(uploads().size(), 1u) << "the unchanged form uploaded nothing";
}

// With no proxy in use, the switch is saved both ways in turn. Because the placeholder address
// points at the simulated proxy, an empty request log shows that no upload was tried.
TEST_F(StartedAppTest, WithoutProxyTheSwitchIsOnlySaved) {
  startUp(false);
  CardOsm card(&dir.core().repository(), testing::de());
  card.setBenachrichtigeBeiBewegung(true);
  ASSERT_TRUE(
      waitUntil([this] { return stored().benachrichtigungConfig.benachrichtigeBeiBewegung; }));
  card.setBenachrichtigeBeiBewegung(false);
  ASSERT_TRUE(
      waitUntil([this] { return !stored().benachrichtigungConfig.benachrichtigeBeiBewegung; }));
  runEventsFor(200ms);
  EXPECT_TRUE(proxy.requests().empty());
}

// The state copies the car's position from the shown profile when constructed and starts the
// user's position at the same place. Changing the location and then replacing the profile, as a
// fetch would, leaves the open state unchanged. With no profile shown, a new state is not
// positioned.
TEST_F(StartedAppTest, MapStateTakesTheCarPositionOnceAndTheUserStandsThere) {
  startUp(false);
  auto& location = globals().anzeigeAutoProfile->autoInfos.location;
  location.gpsLatitude = 48.7758;
  location.gpsLongitude = 9.1829;
  OsmCarMapState state;
  EXPECT_TRUE(state.positioned());
  EXPECT_EQ(state.carLatitude(), 48.7758);
  EXPECT_EQ(state.carLongitude(), 9.1829);
  EXPECT_EQ(state.userLatitude(), 48.7758);
  EXPECT_EQ(state.userLongitude(), 9.1829);

  // A fetch while the screen is open does not move it.
  location.gpsLatitude = 50.0;
  globals().anzeigeAutoProfile = AutoProfile::createShared();
  EXPECT_EQ(state.carLatitude(), 48.7758);

  globals().anzeigeAutoProfile.reset();
  EXPECT_FALSE(OsmCarMapState().positioned()) << "no car shown, nothing to show";
}

TEST_F(StartedAppTest, ClosingTheMapStoresTheRouteFlagOnlyWhenItDiffers) {
  startUp(false);
  struct Case {
    std::optional<bool> stored;
    bool flag;
    bool saved;
  };
  // With no stored flag the route is shown and closing saves `true`; a stored `false` or `true` is
  // shown as is, and closing writes nothing. In every case the in-memory flag ends up equal to the
  // shown value.
  const Case cases[] = {{std::nullopt, true, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    // `clientName` marks the record: "vorher" is saved to disk and "nachher" is set only in
    // memory, so any later write of the record carries "nachher".
    globals().lokaleDaten->showRoute = c.stored;
    globals().lokaleDaten->clientName = "vorher";
    blockOn(dir.core().repository().saveLocalData());
    // Only in memory: shows on disk whether the record was written again.
    globals().lokaleDaten->clientName = "nachher";

    // Created and deleted by hand so that the state is gone right after `close`, while any save it
    // started is still running.
    auto* state = new OsmCarMapState(&dir.core().repository());
    EXPECT_EQ(state->showRoute(), c.flag);
    state->close();
    delete state;  // the screen goes at once; the save must not need it
    if (c.saved) {
      ASSERT_TRUE(waitUntil([this] { return stored().clientName == "nachher"; }));
      EXPECT_EQ(stored().showRoute, std::optional<bool>(true));
    } else {
      // Gives a stray save 100 ms to appear before checking that the disk still holds the old
      // record.
      runEventsFor(100ms);
      EXPECT_EQ(stored().clientName, "vorher");
      EXPECT_EQ(stored().showRoute, c.stored);
    }
    EXPECT_EQ(globals().lokaleDaten->showRoute, std::optional<bool>(c.flag));
  }
}

}  // namespace
}  // namespace voltaro
