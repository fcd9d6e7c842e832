// voltaro-server's automation as a separate program against the simulated car cloud on
// 127.0.0.1: the cycle of the cars switched to the proxy, the car cloud's password sealed at
// rest, external charge control by API key, and notifications to a local webhook receiver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/globals.h"
#include "core/proxy/api.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/http.h"
#include "core/support/settings.h"
#include "server/account_store.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/server/server_process.h"

namespace voltaro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kEmail = "owner@example.com";
// Used both as the simulated car cloud's password and as the server account's password, so the
// at-rest checks for it cover the account data as well as the sealed sign-in data.
constexpr const char* kPassword = "Sehr-Geheim-4711";
constexpr const char* kVin = "VF1AUTOMATION0001";
// A key of 32 characters, which updateApiKey accepts, while "kurz" is refused.
constexpr const char* kApiKey = "Abz593Ysp928Zop081Fhh821Uwk512Sr";

// Binary mode keeps the database bytes unchanged, and a file that cannot be opened gives an empty
// string.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte of every file under `folder`: the database, its journals, the automation's folder.
// Every byte the server keeps: the files in its folder (an SQLite database with its journal, the
// keys, the automation's working copies) and every profile as its database holds it (which for
// PostgreSQL lies elsewhere).
std::string everyStoredByte(const testing::ServerProcess& server) {
  std::string all;
  // Only regular files are read, so directories such as the automation's working folder add
  // nothing themselves, only their contents do.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(server.folder())) {
    if (entry.is_regular_file()) all += fileText(entry.path());
  }
  // Opens a second AccountStore on the running server's database and appends each profile's JSON.
  // This covers data a database may keep outside the folder.
  server::AccountStore store(server::parseDatabaseLocation(server.database().argument));
  for (const auto& [user, id] : store.allProfiles()) all += jsonText(*store.profile(user, id));
  return all;
}

// The actions the car received, in order.
std::vector<std::string> actions(const sim::CarCloud& cloud) {
  std::vector<std::string> out;
  // Only commands for kVin are collected, in the order the simulated cloud recorded them.
  for (const auto& command : cloud.commands(kVin)) out.push_back(command.action);
  return out;
}

// A local receiver of webhook posts.
class WebhookReceiver {
 public:
  WebhookReceiver() {
    // The handler runs on httplib's threads while the test reads bodies_, hence the lock on each
    // side.
    http_.Post("/hook", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(req.body);
      res.status = 200;
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  ~WebhookReceiver() {
    // stop() ends listen_after_bind. Without it, join would wait forever.
    http_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hook"; }
  // Parses a snapshot under the lock. A body that is not JSON makes Json::parse throw here.
  std::vector<Json> messages() {
    std::lock_guard lock(mutex_);
    std::vector<Json> out;
    for (const auto& body : bodies_) out.push_back(Json::parse(body));
    return out;
  }

 private:
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // The raw request bodies in arrival order, guarded by mutex_.
  std::vector<std::string> bodies_;
};

class ServerAutomationTest : public ::testing::Test {
 protected:
  // The cloud account and car must exist before the settings file is written and the server
  // started with --settings, which hands these settings to the server. The same settings are
  // installed for this process's client.
  void SetUp() override {
    cloud.addAccount(kEmail, kPassword);
    // The simulated car starts with a battery level of 50 and charging, which the tests then read
    // back after a pass.
    cloud.addCar(kEmail, kVin, 50, true);
    const std::string settings = work.filePath("settings.json").toStdString();
    cloud.writeSettingsFile(settings);
    installServiceSettings(cloud.settings());
    server = std::make_unique<testing::ServerProcess>(
        std::vector<std::string>{"--settings", settings, "--automation", "signal"});
    // storage is declared before api, so it is constructed before and destroyed after it.
    api = std::make_unique<Api>(server->baseUrl(), "176", storage);
    const Result registered = blockOn(api->registerDaciaUser(carSignIn()));
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(registered.success) << registered.error.value_or("");
    ASSERT_TRUE(blockOn(api->loginUser(kEmail, kPassword)).success);
  }
  // Restores the defaults so that later tests do not use the simulated cloud's settings.
  void TearDown() override { installServiceSettings(ServiceSettings::defaults()); }

  // The same name and password as the cloud account, so a pass can sign in to the car cloud with
  // them.
  static DaciaAnmeldedaten carSignIn() {
    DaciaAnmeldedaten login = DaciaAnmeldedaten::create();
    login.daciaName = kEmail;
    login.daciaPasswort = kPassword;
    login.vin = kVin;
    return login;
  }

  // The car as the app uploads it when the owner switches the proxy on: its sign-in data, its
  // last read an hour ago (so the next pass reads it), external control as given.
  void uploadCar(const std::string& id, bool proxy, bool externErlaubt) {
    AutoProfile car = AutoProfile::create();
    car.id = id;
    car.daciaAnmeldedaten = carSignIn();
    car.config.proxyBenutzen = proxy;
    car.ladeKlimaKonfig.externErlaubt = externErlaubt;
    // Set an hour in the past so that the next pass counts the car as due. Uploading again with
    // the same id replaces the profile, which is how a test later switches the proxy off.
    car.ladeKlimaKonfig.letzteAbfrage = clock::now().addMinutes(-60);
    const Result put = blockOn(api->putAutoProfile(car));
    ASSERT_TRUE(put.success) << put.error.value_or("");
  }

  // Returns the profile of the Result, which callers check for null before use.
  std::shared_ptr<AutoProfile> fetched(const std::string& id) {
    const Result got = blockOn(api->getAutoProfile(id));
    EXPECT_TRUE(got.success) << got.error.value_or("");
    return got.profile;
  }

  // An external charge request as a home-automation system sends it.
  http::Response externalRequest(const std::string& path, const std::optional<std::string>& key) {
    http::Headers headers;
    headers.emplace_back("Content-Type", "application/json");
    // With no key, no X-Api-Key header is sent at all, which the "no key" case relies on.
    if (key) headers.emplace_back("X-Api-Key", *key);
    return blockOn(http::post(server->baseUrl() + path, std::move(headers), ""));
  }

  // A charge request for the car with the account's key; the answer's message.
  std::string askExternally(const std::string& action) {
    const http::Response answer =
        externalRequest(std::string("/api/extern/") + kVin + "/" + action, kApiKey);
    EXPECT_EQ(answer.status, 200) << answer.body;
    // value gives "" when the answer has no message field.
    return Json::parse(answer.body).value("message", "");
  }

  void setWebhook(const std::string& url) {
    // Runs the server program as a separate command against the same database while the server
    // keeps running. It must exit with status 0.
    const std::string command = std::string(VOLTARO_SERVER_EXE) + " --db '" +
                                server->database().argument + "' --set-webhook '" + kEmail + "=" +
                                url + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  QTemporaryDir work;
  sim::CarCloud cloud;
  std::unique_ptr<testing::ServerProcess> server;
  InMemorySecureStorage storage;
  std::unique_ptr<Api> api;
};

TEST_F(ServerAutomationTest, APassReadsTheCarsSwitchedToTheProxyAndDevicesFetchTheResult) {
  uploadCar(kVin, true, false);
  // Proxy off, so no pass may read this car, and its battery level stays at the 0 of a fresh
  // profile.
  uploadCar("NOT-SERVED", false, false);

  server->runAutomationPass();

  const auto served = fetched(kVin);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->autoInfos.batteryStatus.batteryLevel, 50);
  EXPECT_TRUE(served->ladeKlimaKonfig.charging);
  EXPECT_FALSE(served->daciaAnmeldedaten.id_token.empty()) << "the pass signed in";
  // Sealing applies only at rest. Devices still receive the password in clear.
  EXPECT_EQ(served->daciaAnmeldedaten.daciaPasswort, kPassword) << "devices get it in clear";
  EXPECT_EQ(cloud.batteryReadTimes().size(), 1u) << "only the car switched to the proxy is read";
  const auto notServed = fetched("NOT-SERVED");
  ASSERT_TRUE(notServed);
  EXPECT_EQ(notServed->autoInfos.batteryStatus.batteryLevel, 0);

  // Nothing is due a minute later: the car is not read again.
  server->runAutomationPass();
  EXPECT_EQ(cloud.batteryReadTimes().size(), 1u);

  // Switched off the proxy, the car is left to the devices and its working copy is removed.
  const std::filesystem::path workFolder = server->besideDatabase(".cycle");
  // The first pass left a working copy for the served car. Switching the proxy off must empty this
  // folder without another read.
  ASSERT_FALSE(std::filesystem::is_empty(workFolder));
  uploadCar(kVin, false, false);
  server->runAutomationPass();
  EXPECT_TRUE(std::filesystem::is_empty(workFolder));
  EXPECT_EQ(cloud.batteryReadTimes().size(), 1u);
}

TEST_F(ServerAutomationTest, TheCarCloudsSignInDataAreSealedAtRest) {
  uploadCar(kVin, true, false);
  server->runAutomationPass();
  const auto car = fetched(kVin);
  ASSERT_TRUE(car);
  const std::string token = car->daciaAnmeldedaten.id_token;
  ASSERT_FALSE(token.empty());

  // Neither the cloud password nor the token the pass obtained may appear in any stored byte or in
  // the log.
  const std::string stored = everyStoredByte(*server);
  ASSERT_THAT(stored, HasSubstr(kVin)) << "the profiles are there";
  EXPECT_THAT(stored, Not(HasSubstr(kPassword)));
  EXPECT_THAT(stored, Not(HasSubstr(token)));
  EXPECT_THAT(server->log(), Not(HasSubstr(kPassword)));
  struct stat info {};
  ASSERT_EQ(::stat(server->besideDatabase(".data-key").c_str(), &info), 0);
  // & 0777 drops the file-type bits and keeps only the permission bits, which must allow reading
  // and writing by the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The data key is what opens them: a restart keeps them usable.
  server->restart();
  // A new client for the restarted server signs in again. The password must still be recovered
  // through the data key.
  api = std::make_unique<Api>(server->baseUrl(), "176", storage);
  ASSERT_TRUE(blockOn(api->loginUser(kEmail, kPassword)).success);
  const auto afterRestart = fetched(kVin);
  ASSERT_TRUE(afterRestart);
  EXPECT_EQ(afterRestart->daciaAnmeldedaten.daciaPasswort, kPassword);
}

TEST_F(ServerAutomationTest, SignInDataAnEarlierVersionStoredInClearAreSealedAtStart) {
  // The server is stopped so that the profile with clear sign-in data can be written through a
  // second store.
  ASSERT_EQ(server->stop(), 0);
  AutoProfile car = AutoProfile::create();
  car.id = kVin;
  car.daciaAnmeldedaten = carSignIn();
  {
    server::AccountStore earlier(server::parseDatabaseLocation(server->database().argument));
    earlier.putProfile(kEmail, kVin, car.toJson());
  }
  // Confirms the password really lies on disk in clear, so the later check proves that starting
  // sealed it.
  ASSERT_THAT(everyStoredByte(*server), HasSubstr(kPassword));

  server->start();
  EXPECT_THAT(server->log(), HasSubstr("sealed the car cloud's sign-in data of 1 profile(s)"));
  EXPECT_THAT(everyStoredByte(*server), Not(HasSubstr(kPassword)));
}

TEST_F(ServerAutomationTest, ExternalStopAndStartReachTheCarThroughTheCycle) {
  uploadCar(kVin, true, true);
  ASSERT_TRUE(blockOn(api->updateApiKey(kApiKey)).success);
  server->runAutomationPass();
  ASSERT_TRUE(cloud.car(kVin).charging);

  // The request is only recorded. The command reaches the car in the next pass.
  EXPECT_EQ(askExternally("stop"), "Ladestopp angefordert.");
  // A device saving its settings before the pass (its own copy knows of no request) does not
  // withdraw the request.
  const auto onDevice = fetched(kVin);
  ASSERT_TRUE(onDevice);
  onDevice->extern_.ladenStop = false;
  // The device uploads ladenStop as false, yet the pass still sends "pause": a device's save does
  // not withdraw a pending request.
  ASSERT_TRUE(blockOn(api->updateClientToProxyConfig(kVin, onDevice->clientToProxy())).success);
  server->runAutomationPass();
  EXPECT_THAT(actions(cloud), ElementsAre("pause"));
  EXPECT_FALSE(cloud.car(kVin).charging);

  EXPECT_EQ(askExternally("start"), "Ladestart angefordert.");
  server->runAutomationPass();
  // actions are cumulative, so the start adds "resume" after the earlier "pause".
  EXPECT_THAT(actions(cloud), ElementsAre("pause", "resume"));
  EXPECT_TRUE(cloud.car(kVin).charging);
  const auto after = fetched(kVin);
  ASSERT_TRUE(after);
  // After the pass both request flags are cleared.
  EXPECT_FALSE(after->extern_.ladenStart) << "the request was taken";
  EXPECT_FALSE(after->extern_.ladenStop);
}

TEST_F(ServerAutomationTest, RefusedExternalRequestsChangeNothing) {
  uploadCar(kVin, true, true);
  uploadCar("NO-PERMISSION", true, false);
  uploadCar("NOT-SERVED", false, true);
  ASSERT_TRUE(blockOn(api->updateApiKey(kApiKey)).success);
  const std::string vinStop = std::string("/api/extern/") + kVin + "/stop";
  const struct {
    const char* what;
    std::string path;
    std::optional<std::string> key;
    int status;
    const char* error;
  } cases[] = {
      {"wrong key", vinStop, std::string("Wrong123Wrong456Wrong789Wrong012"), 401,
       "API-Key fehlt oder ist falsch."},
      {"no key", vinStop, std::nullopt, 401, "API-Key fehlt oder ist falsch."},
      {"key in the query", vinStop + "?apiKey=" + kApiKey, std::nullopt, 400,
       "Der API-Key gehört in den Header X-Api-Key, nie in die Adresse."},
      {"key in the query beside the header", vinStop + "?apiKey=" + kApiKey, kApiKey, 400,
       "Der API-Key gehört in den Header X-Api-Key, nie in die Adresse."},
      {"car without permission", "/api/extern/NO-PERMISSION/start", kApiKey, 403,
       "Externe Ladesteuerung ist für dieses Auto nicht erlaubt."},
      {"car not run by the server", "/api/extern/NOT-SERVED/start", kApiKey, 409,
       "Dieses Auto wird nicht über den Proxy gesteuert."},
      {"car of no account with the key", "/api/extern/UNKNOWN/start", kApiKey, 401,
       "API-Key fehlt oder ist falsch."},
  };
  // An unknown VIN gets the same 401 and text as a wrong key. A key in the query is refused with
  // 400 even when the header holds the right key.
  for (const auto& c : cases) {
    const http::Response answer = externalRequest(c.path, c.key);
    EXPECT_EQ(answer.status, c.status) << c.what;
    EXPECT_EQ(Json::parse(answer.body).value("error", ""), c.error) << c.what;
  }
  // None of the refused requests may have left a start or stop flag on any of the three cars.
  for (const char* id : {kVin, "NO-PERMISSION", "NOT-SERVED"}) {
    const auto car = fetched(id);
    ASSERT_TRUE(car) << id;
    EXPECT_FALSE(car->extern_.ladenStart || car->extern_.ladenStop) << id;
  }
  EXPECT_THAT(server->log(), Not(HasSubstr(kApiKey))) << "not even from the refused address";
  // "kurz" is refused as the account's key.
  const Result tooShort = blockOn(api->updateApiKey("kurz"));
  EXPECT_FALSE(tooShort.success);
}

TEST_F(ServerAutomationTest, NotificationsGoToTheWebhookAsTheOwnersSettingsAsk) {
  WebhookReceiver receiver;
  setWebhook(receiver.url());
  uploadCar(kVin, true, true);
  ASSERT_TRUE(blockOn(api->updateApiKey(kApiKey)).success);
  BenachrichtigungConfig settings = BenachrichtigungConfig::create();
  settings.benachrichtigungLadenStart = true;
  ASSERT_TRUE(blockOn(api->updateBenachrichtigungConfig(settings)).success);

  // Only benachrichtigungLadenStart is on, so the pass that sees the car charging sends exactly
  // one chargingStarted message.
  server->runAutomationPass();  // the car is seen charging
  ASSERT_EQ(receiver.messages().size(), 1u);
  const Json first = receiver.messages().front();
  EXPECT_EQ(first["event"], "chargingStarted");
  EXPECT_EQ(first["message"], "Das Laden hat begonnen.");
  EXPECT_EQ(first["title"], "Stromer");
  EXPECT_EQ(first["car"], kVin);

  // A charge command is sent, but its setting is off: no message.
  askExternally("stop");
  server->runAutomationPass();
  ASSERT_THAT(actions(cloud), ElementsAre("pause"));
  EXPECT_EQ(receiver.messages().size(), 1u);

  settings.benachrichtigungSendeLadenStart = true;
  ASSERT_TRUE(blockOn(api->updateBenachrichtigungConfig(settings)).success);
  askExternally("start");
  server->runAutomationPass();
  ASSERT_THAT(actions(cloud), ElementsAre("pause", "resume"));
  const auto messages = receiver.messages();
  // With the setting on, the start command adds a second message, of event chargeCommandSent.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1]["event"], "chargeCommandSent");
}

}  // namespace
}  // namespace voltaro
