// Start-up and the profile repository on a real data folder, with the simulated car cloud.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_initializer_service.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "sim/proxy_server.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Each test gets a fresh temporary data folder and a simulated car cloud. SetUp installs the
// cloud's settings as the service settings, so that start-up and the repository talk to this
// cloud.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud = std::make_unique<sim::CarCloud>();
    cloud->addAccount("owner@example.com", "geheim");
    // Two cars for the one account, VF1AAA at battery level 64 and VF1BBB at 30; the fetch tests
    // below expect exactly these levels back.
    cloud->addCar("owner@example.com", "VF1AAA", 64, true);
    cloud->addCar("owner@example.com", "VF1BBB", 30, false);
    installServiceSettings(cloud->settings());
  }
  // The cloud is destroyed before the default settings go back in, so later tests do not keep the
  // settings of a cloud that no longer exists.
  void TearDown() override {
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
  }

  // Stores a car the way an earlier run would have, then forgets everything in memory.
  void storeCar(const std::string& vin, int ladebegrenzung = 80) {
    auto p = AutoProfile::createShared();
    p->id = vin;
    p->daciaAnmeldedaten.vin = vin;
    p->daciaAnmeldedaten.daciaName = "owner@example.com";
    p->daciaAnmeldedaten.daciaPasswort = "geheim";
    p->config.ladebegrenzung = ladebegrenzung;
    blockOn(dir.database().saveAutoProfile(p));
  }
  // Runs the asynchronous initializer against this test's folder and waits for it to finish; each
  // test calls it once after arranging the folder.
  void startUp() { blockOn(AppInitializerService::startUp(dir.core())); }
  AutoProfileRepository& repository() { return dir.core().repository(); }
  // Ids in the order of the global list, so ElementsAre checks the load order as well as the
  // contents.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& p : globals().autoProfiles) out.push_back(p->id);
    return out;
  }

  testing::TempDataDir dir;
  std::unique_ptr<sim::CarCloud> cloud;
};

// On an empty folder, start-up creates a proxy configuration with a 32-character api key in
// db_config and a default car "1234". That car is shown and stored under db_car_data.
TEST_F(StartupTest, FirstStartCreatesTheDeviceRecordsAndTheDefaultCar) {
  startUp();
  auto& g = globals();
  EXPECT_EQ(g.client, Programmart::Client);
  EXPECT_EQ(g.appBuildNumber, "176");
  ASSERT_TRUE(g.proxyServerGlobalConfig);
  EXPECT_EQ(g.proxyServerGlobalConfig->apiKey.size(), 32u);
  EXPECT_TRUE(
      fs::exists(dir.root() / "db_config" / "global_proxy_config_id" / "proxy_config.json"));
  ASSERT_TRUE(g.lokaleDaten);
  EXPECT_THAT(ids(), ElementsAre("1234"));
  EXPECT_EQ(g.anzeigeAutoProfile, g.autoProfiles.front());
  EXPECT_TRUE(fs::exists(dir.root() / "db_car_data" / "1234" / "autoprofile.json"));
  // The fetch was tried, but a car without login data does not contact the cloud.
  EXPECT_THAT(
      g.anzeigeAutoProfile->logging.verbindungen,
      ::testing::Contains(::testing::HasSubstr("Anmeldung Fehler: Keine Dacia-Anmeldedaten")));
  EXPECT_TRUE(cloud->requests().empty());
}

// VF1AAA is stored with a charge limit of 88. Start-up replaces it with 80, as testLadebegrenzung
// does, and fills each car's battery level from the cloud: 64 and 30.
TEST_F(StartupTest, StoredCarsAreLoadedFetchedAndTheFirstIsShown) {
  storeCar("VF1AAA", 88);
  storeCar("VF1BBB");
  startUp();
  ASSERT_EQ(globals().autoProfiles.size(), 2u);
  EXPECT_EQ(globals().anzeigeAutoProfile, globals().autoProfiles.front());
  for (const auto& p : globals().autoProfiles) {
    const int expectedLevel = p->id == "VF1AAA" ? 64 : 30;
    EXPECT_EQ(p->autoInfos.batteryStatus.batteryLevel, expectedLevel) << p->id;
    if (p->id == "VF1AAA") {
      EXPECT_EQ(p->config.ladebegrenzung, 80) << "88 is no preset";
    }
  }
  // What the fetch read is stored too.
  const auto stored = blockOn(dir.database().loadAutoProfile("VF1AAA"));
  EXPECT_EQ(stored->autoInfos.batteryStatus.batteryLevel, 64);
  EXPECT_EQ(stored->config.ladebegrenzung, 80);
}

// Only 80, 85, 90, 95, 97 and 100 are kept and return true. Any other value, for example 88, is
// set to 80 and returns false.
TEST_F(StartupTest, TestLadebegrenzungKeepsPresetsAndResetsOthers) {
  AutoProfile p = AutoProfile::create();
  for (int preset : {80, 85, 90, 95, 97, 100}) {
    p.config.ladebegrenzung = preset;
    EXPECT_TRUE(AutoProfileRepository::testLadebegrenzung(p));
    EXPECT_EQ(p.config.ladebegrenzung, preset);
  }
  p.config.ladebegrenzung = 88;
  EXPECT_FALSE(AutoProfileRepository::testLadebegrenzung(p));
  EXPECT_EQ(p.config.ladebegrenzung, 80);
}

TEST_F(StartupTest, KillRemovesFromListAndDiskDeleteOnlyFromDisk) {
  storeCar("VF1AAA");
  storeCar("VF1BBB");
  startUp();
  // deleteAutoProfile removes the car's folder only; the car stays in the global list, which still
  // holds two cars.
  blockOn(repository().deleteAutoProfile("VF1AAA"));
  EXPECT_EQ(globals().autoProfiles.size(), 2u);
  EXPECT_FALSE(fs::exists(dir.root() / "db_car_data" / "VF1AAA"));

  // killAutoProfile removes the car from both the list and the disk, so only VF1AAA is left.
  blockOn(repository().killAutoProfile("VF1BBB"));
  EXPECT_THAT(ids(), ElementsAre("VF1AAA"));
  EXPECT_FALSE(fs::exists(dir.root() / "db_car_data" / "VF1BBB"));
}

TEST_F(StartupTest, SaveStampsTheSaveTimeAndFailedFetchesDoNotStopStartUp) {
  storeCar("VF1AAA");
  // Every answer on the Persons route is broken, so the sign-in fails for each stored car.
  cloud->setFault(sim::Route::Persons, sim::Fault::notJson());
  startUp();  // the sign-in breaks on an answer that is not JSON; start-up goes on
  const auto car = globals().autoProfiles.front();
  // The failure ends up as the newest log line instead of stopping start-up.
  EXPECT_THAT(car->logging.verbindungen.front(), ::testing::HasSubstr("Hole Daten Fehler: "));

  // A fixed clock makes the save stamp predictable. It is removed right after the save, so the
  // load and later tests do not run on the fixed time.
  auto manual = std::make_shared<ManualClock>(DateTime::fromLocal(2026, 12, 1, 8, 0));
  clock::install(manual);
  blockOn(repository().saveAutoProfile(car));
  clock::install(nullptr);
  const auto stored = blockOn(dir.database().loadAutoProfile("VF1AAA"));
  EXPECT_EQ(stored->arbeitsdaten.letztesSpeichern, DateTime::fromLocal(2026, 12, 1, 8, 0));
}

}  // namespace
}  // namespace voltaro

namespace voltaro {
namespace {

// Start-up and repository with an account at the simulated proxy server.
class StartupWithProxyTest : public StartupTest {
 protected:
  // Stores a registered proxy account that points at the simulated proxy before any test calls
  // startUp, so that start-up finds it on disk.
  void SetUp() override {
    StartupTest::SetUp();
    proxy = std::make_unique<sim::ProxyServer>();
    proxy->addAccount("owner@example.com", "proxy-pw");
    auto account = ProxyServerGlobalConfig::create();
    account.dbAdresse = proxy->baseUrl();
    account.dbUserName = "owner@example.com";
    account.dbPasswort = "proxy-pw";
    account.userErzeugt = true;
    blockOn(dir.database().saveProxyServerGlobalConfig(account));
  }
  void TearDown() override {
    proxy.reset();
    StartupTest::TearDown();
  }

  // A car as the server keeps it.
  void serverCar(const std::string& id, const std::string& name) {
    AutoProfile p = AutoProfile::create();
    p.id = id;
    p.daciaAnmeldedaten.vin = id;
    p.daciaAnmeldedaten.autoName = name;
    p.config.proxyBenutzen = true;
    p.logging.verbindungen = {"01.12 08:00 Zeile vom Server"};
    proxy->putProfile("owner@example.com", p.toJson());
  }
  // A proxy-served car as this device stored it, with its own log.
  void localProxyCar(const std::string& id) {
    auto p = AutoProfile::createShared();
    p->id = id;
    p->daciaAnmeldedaten.autoName = "Lokal";
    p->config.proxyBenutzen = true;
    p->logging.verbindungen = {"01.12 09:00 Zeile dieses Geräts"};
    blockOn(dir.database().saveAutoProfile(p));
  }

  std::unique_ptr<sim::ProxyServer> proxy;
};

// The server's name replaces the local one, but the log keeps only this device's line. No cloud
// request is made for a car that uses the proxy.
TEST_F(StartupWithProxyTest, ServersCopyReplacesTheLocalProfileButNotItsLog) {
  serverCar("VF1AAA", "Vom Server");
  localProxyCar("VF1AAA");
  startUp();
  ASSERT_EQ(globals().autoProfiles.size(), 1u);
  const auto car = globals().autoProfiles.front();
  EXPECT_EQ(car->daciaAnmeldedaten.autoName, "Vom Server");
  EXPECT_THAT(car->logging.verbindungen, ElementsAre("01.12 09:00 Zeile dieses Geräts"));
  EXPECT_TRUE(cloud->requests().empty()) << "a proxy-served car is not read by this device";
}

// With the proxy refusing connections, start-up keeps the local name. A later save still reaches
// the local store.
TEST_F(StartupWithProxyTest, UnreachableServerKeepsTheLocalProfile) {
  serverCar("VF1AAA", "Vom Server");
  localProxyCar("VF1AAA");
  proxy->refuseConnections();
  startUp();
  EXPECT_EQ(globals().autoProfiles.front()->daciaAnmeldedaten.autoName, "Lokal");

  // Saving a proxy-served car with the server away stores it locally all the same.
  const auto car = globals().autoProfiles.front();
  car->daciaAnmeldedaten.autoName = "Umbenannt";
  blockOn(repository().saveAutoProfile(car));
  EXPECT_EQ(blockOn(dir.database().loadAutoProfile("VF1AAA"))->daciaAnmeldedaten.autoName,
            "Umbenannt");
}

// On a fresh install only "1234" exists. Loading the account's cars replaces it with the server's
// two cars, in the server's order. The first is shown, and the default car's folder is deleted.
TEST_F(StartupWithProxyTest, PairingASecondDeviceTakesTheAccountsCars) {
  serverCar("VF1AAA", "Erstes");
  serverCar("VF1BBB", "Zweites");
  startUp();  // a fresh installation: the default car only
  ASSERT_THAT(ids(), ElementsAre("1234"));
  blockOn(repository().loadAllClientProxyAutoProfiles());
  EXPECT_THAT(ids(), ElementsAre("VF1AAA", "VF1BBB"));
  EXPECT_EQ(globals().anzeigeAutoProfile, globals().autoProfiles.front());
  EXPECT_FALSE(fs::exists(dir.root() / "db_car_data" / "1234"));
  EXPECT_TRUE(fs::exists(dir.root() / "db_car_data" / "VF1BBB" / "autoprofile.json"));
}

// A correct login gives the success message. Changing the password in the global configuration
// takes effect on the next call, which then reports failure with an error set.
TEST_F(StartupWithProxyTest, AccessTestReportsTheServersAnswer) {
  startUp();
  EXPECT_EQ(blockOn(repository().testeProxyZugang()).message, "Proxy-Zugang erfolgreich.");
  globals().proxyServerGlobalConfig->dbPasswort = "falsch";
  const Result refused = blockOn(repository().testeProxyZugang());
  EXPECT_FALSE(refused.success);
  EXPECT_TRUE(refused.error.has_value());
}

}  // namespace
}  // namespace voltaro
