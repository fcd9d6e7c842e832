/*
 * Tests the simulated car cloud end to end over HTTP: sign-in at its identity service, the vehicle
 * API's checks, charging and climate that advance on a manual clock, and the faults it injects per
 * route. Each test builds a fresh CarCloud with one account and one plugged-in car at 50 %. A
 * ManualClock is installed as the process clock before the cloud exists and uninstalled after it
 * is destroyed. Requests go through helpers that add the vehicle headers for a session's id token.
 * The fault fixture signs in once and keeps a login cookie, so every route has a request that
 * succeeds when no fault is set.
 */
#include "sim/car_cloud.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "core/cloud/cloud_parsers.h"
#include "core/records/auto_infos.h"
#include "core/support/clock.h"
#include "tests/sim/sim_client.h"

namespace voltaro::sim {
namespace {

using namespace voltaro::sim::testing;

constexpr const char* kEmail = "ann@example.test";
// Contains characters that form encoding must escape; the request log check relies on them.
constexpr const char* kPassword = "s3cret & more+";
constexpr const char* kVin = "VF1TEST0000000001";

// Command bodies in the JSON:API shape the cloud accepts; the malformed-command test breaks each
// part of them in turn.
const std::string kPauseBody =
    R"({"data":{"type":"ChargePauseResume","attributes":{"action":"pause"}}})";
const std::string kResumeBody =
    R"({"data":{"type":"ChargePauseResume","attributes":{"action":"resume"}}})";
const std::string kHvacBody =
    R"({"data":{"type":"HvacStart","attributes":{"action":"start","targetTemperature":"21"}}})";
constexpr const char* kCommandType = "application/vnd.api+json; charset=utf-8";

// Waits for a condition another thread brings about; the bound only keeps a broken server
// from hanging the run.
bool eventually(const std::function<bool()>& condition) {
  // Polls every millisecond; after 30 s it returns false, so the caller's ASSERT fails instead of
  // waiting forever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class CarCloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the cloud starts, so every time the cloud stamps comes from clock_; 03:00
    // UTC reads as 04:00+01:00 in battery timestamps.
    clock_ = std::make_shared<ManualClock>(DateTime::fromUtc(2026, 12, 16, 3, 0, 0));
    clock::install(clock_);
    cloud_ = std::make_unique<CarCloud>();
    account_ = cloud_->addAccount(kEmail, kPassword);
    // The car starts at 50 % and plugged in, which reads back as level 50, plug status 1 and
    // charging.
    cloud_->addCar(kEmail, kVin, 50.0, true);
    // Read after construction, since the settings point every service at this cloud's port.
    settings_ = cloud_->settings();
  }

  void TearDown() override {
    // The cloud goes first, so the clock stays installed for as long as the cloud runs.
    cloud_.reset();
    clock::install(nullptr);
  }

  httplib::Client client() const { return httplib::Client(CarCloud::kHost, cloud_->port()); }

  httplib::Result get(const std::string& path, const Session& s) const {
    return client().Get(path, vehicleHeaders(settings_, s.idToken));
  }

  httplib::Result post(const std::string& path, const Session& s, const std::string& body,
                       const char* type = kCommandType) const {
    httplib::Headers headers = vehicleHeaders(settings_, s.idToken);
    // The 415 case below depends on `type` being the only Content-Type the cloud sees.
    headers.erase("Content-Type");  // sent once, as `type`
    return client().Post(path, headers, body, type);
  }

  // data.attributes of a read that must succeed.
  Json read(const Session& s, const std::string& endpoint) const {
    const auto r = get(carPath(settings_, s, kVin, endpoint), s);
    // Throws rather than asserting so it can be used inside expressions and lambdas; an uncaught
    // exception fails the test.
    if (!r || r->status != 200) throw std::runtime_error("read " + endpoint + " failed");
    return Json::parse(r->body)["data"]["attributes"];
  }

  int command(const Session& s, const std::string& endpoint, const std::string& body) const {
    const auto r = post(carPath(settings_, s, kVin, endpoint), s, body);
    // -1 means no answer at all, a value no HTTP status takes.
    return r ? r->status : -1;
  }

  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<CarCloud> cloud_;
  CarCloud::Account account_;
  ServiceSettings settings_;
};

TEST_F(CarCloudTest, SettingsPointEveryServiceHere) {
  const std::string base = "http://127.0.0.1:" + std::to_string(cloud_->port());
  EXPECT_EQ(settings_.gigyaServer1Url, base + "/lb");
  EXPECT_EQ(settings_.gigyaServer2Url, base + "/accounts");
  EXPECT_EQ(settings_.kamereonRootUrl, base + "/kamereon");
  // The cloud issues its own 32-character vehicle key, unlike the default one; the "wrong apikey"
  // case shows a client on the defaults is refused.
  EXPECT_EQ(settings_.kamereonApiKey.size(), 32u);
  EXPECT_NE(settings_.kamereonApiKey, ServiceSettings::defaults().kamereonApiKey);

  std::set<std::string> keys;
  for (const char* country : {"DE", "AT", "SE", "GB", "IT"}) {
    const std::string key = settings_.gigyaApiKeys.at(country);
    EXPECT_EQ(key.size(), 65u) << key;
    // rfind at position 0 is a prefix test: each key must start with 3_sim-, its country and a
    // dash.
    EXPECT_EQ(key.rfind(std::string("3_sim-") + country + "-", 0), 0u) << key;
    keys.insert(key);
  }
  // Five distinct keys, so no two countries share one.
  EXPECT_EQ(keys.size(), 5u);
  EXPECT_EQ(settings_.tileServerUrl, base + "/tiles");
}

TEST_F(CarCloudTest, SignInFlowReachesTheBatteryWithTheRightHeaders) {
  const std::string key = settings_.gigyaApiKeyFor("DE");
  // The email is cased differently from the account's, so login matching ignores case; the log
  // below checks that it travelled as typed.
  const auto login = postForm(settings_.loginServerUrl(1) + "/accounts.login",
                              loginFields(key, "Ann@Example.test", kPassword));
  const Json loginBody = jsonOf(login);
  ASSERT_EQ(loginBody["statusCode"], 200) << login->body;
  EXPECT_EQ(loginBody["data"]["personId"], account_.personId);
  const std::string cookie = loginBody["sessionInfo"]["cookieValue"];
  ASSERT_FALSE(cookie.empty());

  const Json jwt =
      jsonOf(postForm(settings_.loginServerUrl(2) + "/accounts.getJWT", jwtFields(cookie, key)));
  ASSERT_EQ(jwt["statusCode"], 200);
  const std::string idToken = jwt["id_token"];
  EXPECT_EQ(std::count(idToken.begin(), idToken.end(), '.'), 2) << "header.claims.signature";

  Session session{account_.personId, idToken, ""};
  const auto persons =
      get("/kamereon/commerce/v1/persons/" + account_.personId + "?country=DE", session);
  ASSERT_TRUE(persons && persons->status == 200);
  // The account id comes from the persons answer, as a client would take it, and is then used to
  // build car paths.
  session.accountId = Json::parse(persons->body)["accounts"][0]["accountId"];
  EXPECT_EQ(session.accountId, account_.accountId);

  const auto battery = get(carPath(settings_, session, kVin, "battery-status", "DE"), session);
  ASSERT_TRUE(battery && battery->status == 200);
  const Json data = Json::parse(battery->body)["data"];
  EXPECT_EQ(data["type"], "Car");
  EXPECT_EQ(data["id"], kVin);
  const auto status = BatteryStatus::fromJson(data["attributes"]);
  EXPECT_EQ(status.batteryLevel, 50);
  EXPECT_EQ(status.plugStatus, 1);
  EXPECT_EQ(status.chargingStatus, 1.0);
  // The cloud reports local time at +01:00, so the clock's 03:00 UTC reads as 04:00.
  EXPECT_EQ(data["attributes"]["timestamp"], "2026-12-16T04:00:00+01:00");

  // The log shows which login host was used and what each request carried.
  const auto log = cloud_->requests();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].target, "/lb/accounts.login");
  // The form body must encode @ as %40, spaces as +, & as %26 and + as %2B; the surrounding & show
  // that the fields stay separate.
  EXPECT_NE(log[0].body.find("&loginId=Ann%40Example.test&password=s3cret+%26+more%2B&"),
            std::string::npos)
      << log[0].body;
  EXPECT_EQ(log[0].header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(log[1].target, "/accounts/accounts.getJWT");
  EXPECT_EQ(log[2].target, "/kamereon/commerce/v1/persons/" + account_.personId + "?country=DE");
  EXPECT_EQ(log[3].method, "GET");
  // Only the vehicle request carries the API key and the token; REMOTE_ADDR is expected to be
  // absent as a header.
  EXPECT_EQ(log[3].header("APIKEY"), CarCloud::vehicleApiKey());
  EXPECT_EQ(log[3].header("x-gigya-id_token"), idToken);
  EXPECT_EQ(log[3].header("REMOTE_ADDR"), "");
  // Requests are stamped with the manual clock, which has not moved.
  EXPECT_EQ(log[3].at, DateTime::fromUtc(2026, 12, 16, 3, 0, 0));

  cloud_->clearRequests();
  EXPECT_TRUE(cloud_->requests().empty());
}

TEST_F(CarCloudTest, IdentityServiceRejectsBadCredentialsAndTokens) {
  cloud_->addAccount("bob@example.test", "bobs");
  const std::string de = settings_.gigyaApiKeyFor("DE");
  const std::string cookie =
      jsonOf(postForm(settings_.loginServerUrl(1) + "/accounts.login",
                      loginFields(de, kEmail, kPassword)))["sessionInfo"]["cookieValue"];
  struct Case {
    const char* what;
    std::string call;
    Fields fields;
    int statusCode;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"wrong password", "/accounts.login", loginFields(de, kEmail, "s3cret"), 403,
       "Invalid LoginID"},
      {"another account's password", "/accounts.login", loginFields(de, kEmail, "bobs"), 403,
       "Invalid LoginID"},
      {"unknown login", "/accounts.login", loginFields(de, "eve@example.test", kPassword), 403,
       "Invalid LoginID"},
      {"unknown key", "/accounts.login", loginFields("3_real-key", kEmail, kPassword), 400,
       "Invalid ApiKey parameter"},
      {"key of another country", "/accounts.login",
       loginFields(settings_.gigyaApiKeyFor("AT"), kEmail, kPassword), 400,
       "Invalid ApiKey parameter"},
      {"unknown login token", "/accounts.getJWT", jwtFields("st2.s.forged", de), 403,
       "Unauthorized user"},
      {"token of another key", "/accounts.getJWT",
       jwtFields(cookie, settings_.gigyaApiKeyFor("IT")), 403, "Unauthorized user"},
      {"unknown key", "/accounts.getJWT", jwtFields(cookie, "3_real-key"), 403,
       "Invalid ApiKey parameter"},
  };
  for (const Case& c : cases) {
    // Both login hosts must give the same answer to each case.
    for (int server : {1, 2}) {
      const auto r = postForm(settings_.loginServerUrl(server) + c.call, c.fields);
      // Identity errors still come back as HTTP 200; the failure shows only in the body's
      // statusCode and errorMessage.
      EXPECT_EQ(r->status, 200) << c.what;
      const Json body = jsonOf(r);
      EXPECT_EQ(body["statusCode"], c.statusCode) << c.what;
      EXPECT_EQ(body["errorMessage"], c.message) << c.what;
      EXPECT_FALSE(body.contains("sessionInfo") || body.contains("id_token")) << c.what;
    }
  }
  // A wrong password also reports errorCode 403042 next to statusCode 403.
  EXPECT_EQ(jsonOf(postForm(settings_.loginServerUrl(1) + "/accounts.login",
                            loginFields(de, kEmail, "nope")))["errorCode"],
            403042);
}

TEST_F(CarCloudTest, VehicleApiChecksKeyTokenOwnerAndAddress) {
  cloud_->addAccount("bob@example.test", "bobs");
  cloud_->addCar("bob@example.test", "VF1BOB00000000001");
  const Session ann = signIn(settings_, kEmail, kPassword);
  const Session bob = signIn(settings_, "bob@example.test", "bobs");
  const std::string battery = carPath(settings_, ann, kVin, "battery-status");

  struct Case {
    const char* what;
    std::string path;
    httplib::Headers headers;
    int status;
  };
  // Missing or forged credentials give 401 and a wrong key 403. A car or account the person cannot
  // see gives 404, while someone else's account or person gives 403. The country must be the
  // account's, in any letter case.
  const std::vector<Case> cases = {
      {"valid", battery, vehicleHeaders(settings_, ann.idToken), 200},
      {"no token", battery, {{"apikey", settings_.kamereonApiKey}}, 401},
      {"forged token", battery, vehicleHeaders(settings_, ann.idToken + "x"), 401},
      {"no apikey", battery, {{"x-gigya-id_token", ann.idToken}}, 401},
      {"wrong apikey",
       battery,
       {{"apikey", ServiceSettings::defaults().kamereonApiKey}, {"x-gigya-id_token", ann.idToken}},
       403},
      {"battery under v1",
       "/kamereon/commerce/v1/accounts/" + ann.accountId + "/kamereon/kca/car-adapter/v1/cars/" +
           kVin + "/battery-status?country=DE",
       vehicleHeaders(settings_, ann.idToken), 404},
      {"unknown vin", carPath(settings_, ann, "VF1NOPE0000000000", "cockpit"),
       vehicleHeaders(settings_, ann.idToken), 404},
      {"another person's car", carPath(settings_, ann, "VF1BOB00000000001", "cockpit"),
       vehicleHeaders(settings_, ann.idToken), 404},
      {"unknown account", carPath(settings_, Session{"", "", "no-such-account"}, kVin, "cockpit"),
       vehicleHeaders(settings_, ann.idToken), 404},
      {"another person's account", carPath(settings_, bob, "VF1BOB00000000001", "cockpit"),
       vehicleHeaders(settings_, ann.idToken), 403},
      {"another person", "/kamereon/commerce/v1/persons/" + bob.personId + "?country=DE",
       vehicleHeaders(settings_, ann.idToken), 403},
      {"no country", battery.substr(0, battery.find('?')), vehicleHeaders(settings_, ann.idToken),
       400},
      {"another country", carPath(settings_, ann, kVin, "battery-status", "AT"),
       vehicleHeaders(settings_, ann.idToken), 400},
      {"the account's country in lower case", carPath(settings_, ann, kVin, "battery-status", "de"),
       vehicleHeaders(settings_, ann.idToken), 200},
  };
  for (const Case& c : cases) {
    const auto r = client().Get(c.path, c.headers);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what;
    if (c.status != 200) {
      // Every refusal explains itself in a JSON message field.
      EXPECT_TRUE(Json::parse(r->body).contains("message")) << c.what << ": " << r->body;
    }
  }

  // The token lives for the 87000 s the client asked for, on the shared clock.
  clock_->advanceSeconds(86999);
  // One second before the 87000 s run out the token still works; at exactly 87000 s it is refused.
  EXPECT_EQ(get(battery, ann)->status, 200);
  clock_->advanceSeconds(1);
  EXPECT_EQ(get(battery, ann)->status, 401);
}

TEST_F(CarCloudTest, BatteryChargesPausesAndResumesOnTheSharedClock) {
  const Session s = signIn(settings_, kEmail, kPassword);
  auto battery = [&] { return readVehicleAttributes<BatteryStatus>(read(s, "battery-status")); };

  // 13.4 kWh missing at 7.4 kW: 108.6 minutes.
  EXPECT_EQ(battery().chargingRemainingTime, 109);

  // An hour at 7.4 kW adds 7.4 kWh, 27.6 % of a 26.8 kWh battery: 77.61 %, read as 77. The
  // remaining 6.0 kWh takes 48.6 minutes, read as 49.
  clock_->advanceMinutes(60);  // +27.6 %
  auto b = battery();
  EXPECT_EQ(b.batteryLevel, 77);
  EXPECT_EQ(b.batteryAutonomy, 186);
  EXPECT_EQ(b.chargingStatus, 1.0);
  EXPECT_EQ(b.chargingRemainingTime, 49);
  EXPECT_EQ(read(s, "battery-status")["timestamp"], "2026-12-16T05:00:00+01:00");
  EXPECT_NEAR(cloud_->car(kVin).batteryLevel, 77.61, 0.01);

  // Paused at 04:00, the level stays frozen through the next hour.
  EXPECT_EQ(command(s, "charge/pause-resume", kPauseBody), 200);
  clock_->advanceMinutes(60);
  b = battery();
  EXPECT_EQ(b.batteryLevel, 77);
  EXPECT_EQ(b.chargingStatus, 0.0);
  EXPECT_EQ(b.chargingRemainingTime, 49) << "a paused car still estimates the time to full";
  EXPECT_EQ(b.plugStatus, 1);

  // Resumed at 05:00, 30 minutes add 3.7 kWh, 13.8 %: 77.61 % becomes 91.4 %, read as 91.
  EXPECT_EQ(command(s, "charge/pause-resume", kResumeBody), 200);
  clock_->advanceMinutes(30);
  b = battery();
  EXPECT_EQ(b.batteryLevel, 91);
  EXPECT_EQ(b.chargingStatus, 1.0);

  // Full at 100 %, where the charge ends by itself.
  clock_->advanceMinutes(120);
  // 120 more minutes would pass 100 %, so the level stops there and charging reports 0.
  b = battery();
  EXPECT_EQ(b.batteryLevel, 100);
  EXPECT_EQ(b.chargingStatus, 0.0);
  EXPECT_EQ(b.chargingRemainingTime, 0);

  // Only the two commands are logged, each stamped with the clock at the moment it was sent.
  const auto sent = cloud_->commands(kVin);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].action, "pause");
  EXPECT_EQ(sent[0].at, DateTime::fromUtc(2026, 12, 16, 4, 0, 0));
  EXPECT_EQ(sent[1].action, "resume");
  EXPECT_EQ(sent[1].at, DateTime::fromUtc(2026, 12, 16, 5, 0, 0));
}

TEST_F(CarCloudTest, PlugPowerAndReportedPlugCodes) {
  const Session s = signIn(settings_, kEmail, kPassword);
  auto battery = [&] { return readVehicleAttributes<BatteryStatus>(read(s, "battery-status")); };

  cloud_->setPlugged(kVin, false);
  EXPECT_EQ(battery().plugStatus, 0);
  EXPECT_EQ(command(s, "charge/pause-resume", kResumeBody), 200);  // ignored, still answered
  clock_->advanceMinutes(60);
  // While unplugged, an hour adds nothing and the resume is ignored.
  EXPECT_EQ(battery().batteryLevel, 50);
  EXPECT_EQ(battery().chargingStatus, 0.0);

  // Plugging in starts a charge even after a pause.
  cloud_->setPlugged(kVin, true);
  // The pause holds while plugged in; unplugging and plugging in again starts charging regardless.
  EXPECT_EQ(command(s, "charge/pause-resume", kPauseBody), 200);
  EXPECT_TRUE(cloud_->car(kVin).paused);
  cloud_->setPlugged(kVin, false);
  cloud_->setPlugged(kVin, true);
  EXPECT_TRUE(cloud_->car(kVin).charging);

  cloud_->setChargePower(kVin, 11.0);
  EXPECT_EQ(battery().chargingRemainingTime, 74);  // 13.4 kWh at 11 kW: 73.1 minutes
  clock_->advanceMinutes(30);
  EXPECT_EQ(battery().batteryLevel, 70);  // 50 + 5.5 kWh of 26.8

  // A reported plug code overrides the one derived from the plug, including values other than 0
  // and 1, until nullopt resets it.
  for (const int code : {3, -1}) {
    cloud_->setReportedPlugStatus(kVin, code);
    EXPECT_EQ(battery().plugStatus, code);
  }
  cloud_->setReportedPlugStatus(kVin, std::nullopt);
  EXPECT_EQ(battery().plugStatus, 1);
  // Control methods throw out_of_range for a VIN the cloud does not know.
  EXPECT_THROW(cloud_->setPlugged("VF1NOPE0000000000", true), std::out_of_range);
}

TEST_F(CarCloudTest, CockpitLocationAndClimate) {
  const Session s = signIn(settings_, kEmail, kPassword);

  cloud_->setMileage(kVin, 23456.7);
  // The wire carries the exact mileage, while Cockpit keeps only its whole part, 23456.
  EXPECT_EQ(read(s, "cockpit")["totalMileage"], 23456.7);
  EXPECT_EQ(Cockpit::fromJson(read(s, "cockpit")).totalMileage, 23456);

  clock_->advanceMinutes(5);
  // Moved 5 minutes in, the location is stamped 03:05 UTC.
  cloud_->setPosition(kVin, 48.137, 11.575);
  Json at = read(s, "location");
  EXPECT_EQ(at["gpsLatitude"], 48.137);
  EXPECT_EQ(at["gpsLongitude"], 11.575);
  EXPECT_EQ(at["lastUpdateTime"], "2026-12-16T03:05:00Z");
  EXPECT_TRUE(at.at("gpsDirection").is_null()) << "no heading: null";
  cloud_->setPosition(kVin, 48.137, 11.575, "NE");
  EXPECT_EQ(Location::fromJson(read(s, "location")).gpsDirection, "NE");

  EXPECT_EQ(HvacStatus::fromJson(read(s, "hvac-status")).hvacStatus, "off");
  // Started at 03:05, climate runs for 15 minutes. It is still on at 03:19 with the start time,
  // and off at 03:20 with the stop time.
  EXPECT_EQ(command(s, "actions/hvac-start", kHvacBody), 200);
  clock_->advanceMinutes(14);
  EXPECT_EQ(read(s, "hvac-status")["hvacStatus"], "on");
  EXPECT_EQ(read(s, "hvac-status")["lastUpdateTime"], "2026-12-16T03:05:00Z");
  clock_->advanceMinutes(1);
  EXPECT_EQ(read(s, "hvac-status")["hvacStatus"], "off");
  EXPECT_EQ(read(s, "hvac-status")["lastUpdateTime"], "2026-12-16T03:20:00Z");

  // A 30-minute run set for this car keeps climate on after 29 minutes.
  cloud_->setClimateRun(kVin, std::chrono::minutes(30));
  EXPECT_EQ(command(s, "actions/hvac-start", kHvacBody), 200);
  clock_->advanceMinutes(29);
  EXPECT_TRUE(cloud_->car(kVin).climateOn);

  const auto sent = cloud_->commands(kVin);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].action, "hvac-start");
  // The target temperature is logged as the string it was sent as.
  EXPECT_EQ(sent[0].targetTemperature, "21");
  EXPECT_EQ(sent[0].at, DateTime::fromUtc(2026, 12, 16, 3, 5, 0));
}

TEST_F(CarCloudTest, MalformedCommandsAreRefusedAndNotExecuted) {
  const Session s = signIn(settings_, kEmail, kPassword);
  struct Case {
    const char* endpoint;
    std::string body;
    const char* type;
    int status;
  };
  // Each case breaks one thing: a body that is not JSON, a missing action, an unknown action,
  // another command's type, a plain JSON content type (415), a numeric temperature, or a stop sent
  // to hvac-start.
  const std::vector<Case> cases = {
      {"charge/pause-resume", "not json", kCommandType, 400},
      {"charge/pause-resume", R"({"data":{"type":"ChargePauseResume","attributes":{}}})",
       kCommandType, 400},
      {"charge/pause-resume",
       R"({"data":{"type":"ChargePauseResume","attributes":{"action":"stop"}}})", kCommandType,
       400},
      {"charge/pause-resume", R"({"data":{"type":"HvacStart","attributes":{"action":"pause"}}})",
       kCommandType, 400},
      {"charge/pause-resume", kPauseBody, "application/json", 415},
      {"actions/hvac-start",
       R"({"data":{"type":"HvacStart","attributes":{"action":"start","targetTemperature":21}}})",
       kCommandType, 400},
      {"actions/hvac-start",
       R"({"data":{"type":"HvacStart","attributes":{"action":"stop","targetTemperature":"21"}}})",
       kCommandType, 400},
  };
  for (const Case& c : cases) {
    const auto r = post(carPath(settings_, s, kVin, c.endpoint), s, c.body, c.type);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.body;
  }
  // None of the refused commands is logged or changes the car.
  EXPECT_TRUE(cloud_->commands(kVin).empty());
  EXPECT_FALSE(cloud_->car(kVin).paused);
  EXPECT_FALSE(cloud_->car(kVin).climateOn);

  // A valid command is answered with its own type and action.
  const auto ok = post(carPath(settings_, s, kVin, "charge/pause-resume"), s, kPauseBody);
  const Json answer = Json::parse(ok->body);
  EXPECT_EQ(answer["data"]["type"], "ChargePauseResume");
  EXPECT_EQ(answer["data"]["attributes"]["action"], "pause");
}

class CarCloudFaultTest : public CarCloudTest {
 protected:
  void SetUp() override {
    CarCloudTest::SetUp();
    session_ = signIn(settings_, kEmail, kPassword);
    // The cookie comes from a login made during setup, so it exists before any login fault is set.
    cookie_ = jsonOf(postForm(settings_.loginServerUrl(1) + "/accounts.login",
                              loginFields(key(), kEmail, kPassword)))["sessionInfo"]["cookieValue"];
  }

  std::string key() const { return settings_.gigyaApiKeyFor("DE"); }

  // A request the route answers with 200 when no fault is set.
  httplib::Result send(Route route, int loginServer = 1) const {
    // Only the path of the login server URL is kept, since client() already aims at the cloud; the
    // hosts differ only in /lb and /accounts.
    const std::string host = splitUrl(settings_.loginServerUrl(loginServer)).path;
    switch (route) {
      case Route::Login:
        return client().Post(host + "/accounts.login",
                             formBody(loginFields(key(), kEmail, kPassword)),
                             "application/x-www-form-urlencoded");
      case Route::GetJwt:
        return client().Post(host + "/accounts.getJWT", formBody(jwtFields(cookie_, key())),
                             "application/x-www-form-urlencoded");
      case Route::Persons:
        return get("/kamereon/commerce/v1/persons/" + session_.personId + "?country=DE", session_);
      case Route::BatteryStatus:
        return get(carPath(settings_, session_, kVin, "battery-status"), session_);
      case Route::Cockpit:
        return get(carPath(settings_, session_, kVin, "cockpit"), session_);
      case Route::Location:
        return get(carPath(settings_, session_, kVin, "location"), session_);
      case Route::HvacStatus:
        return get(carPath(settings_, session_, kVin, "hvac-status"), session_);
      case Route::ChargePauseResume:
        return post(carPath(settings_, session_, kVin, "charge/pause-resume"), session_,
                    kResumeBody);
      case Route::HvacStart:
        return post(carPath(settings_, session_, kVin, "actions/hvac-start"), session_, kHvacBody);
      case Route::Tile:
        // Tiles need no session or headers.
        return client().Get("/tiles/0/0/0.png");
    }
    // Reached only for a Route value outside the cases above.
    throw std::logic_error("no request for this route");
  }

  Session session_;
  std::string cookie_;
};

TEST_F(CarCloudFaultTest, StatusFaultsAnswerWithAnHtmlPageForTheirCount) {
  const std::vector<std::pair<Route, int>> cases = {
      {Route::Login, 503},      {Route::GetJwt, 429},
      {Route::Persons, 500},    {Route::BatteryStatus, 502},
      {Route::Cockpit, 401},    {Route::Location, 503},
      {Route::HvacStatus, 500}, {Route::ChargePauseResume, 503},
      {Route::HvacStart, 426},  {Route::Tile, 503},
  };
  for (const auto& [route, status] : cases) {
    const std::string reason = reasonPhrase(status);
    // times(2) faults two requests; the route then answers normally again.
    cloud_->setFault(route, Fault::httpStatus(status).times(2));
    for (int i = 0; i < 2; ++i) {
      const auto r = send(route);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, status);
      EXPECT_EQ(r->reason, reason);
      EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
      // The error page is HTML with the reason phrase as its heading.
      EXPECT_NE(r->body.find("<h1>" + reason + "</h1>"), std::string::npos) << r->body;
    }
    EXPECT_EQ(send(route)->status, 200) << "the third request is answered again";
  }
  EXPECT_EQ(reasonPhrase(503), "Service Unavailable");
  EXPECT_EQ(reasonPhrase(429), "Too Many Requests");
  // Faulted commands never reach the car: only the third of each was executed.
  const auto sent = cloud_->commands(kVin);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].action, "resume");
  EXPECT_EQ(sent[1].action, "hvac-start");

  // A fault limited to one login host leaves the other one working.
  cloud_->setFault(Route::Login, Fault::httpStatus(503).under("/lb"));
  EXPECT_EQ(send(Route::Login, 1)->status, 503);
  EXPECT_EQ(send(Route::Login, 2)->status, 200);
  EXPECT_EQ(send(Route::Login, 1)->status, 503);
  cloud_->clearFaults();
  EXPECT_EQ(send(Route::Login, 1)->status, 200);
}

TEST_F(CarCloudFaultTest, NotJsonAndMissingAttributeFaults) {
  // Without times, the fault applies to every request until it is cleared.
  cloud_->setFault(Route::BatteryStatus, Fault::notJson());
  for (int i = 0; i < 2; ++i) {
    const auto r = send(Route::BatteryStatus);
    EXPECT_EQ(r->status, 200);
    // Parsing without exceptions gives a discarded value for a body that is not JSON.
    EXPECT_TRUE(Json::parse(r->body, nullptr, false).is_discarded()) << r->body;
  }
  cloud_->clearFault(Route::BatteryStatus);
  EXPECT_FALSE(Json::parse(send(Route::BatteryStatus)->body, nullptr, false).is_discarded());

  // Only that key is dropped, which makes the record parser throw; the next request is whole again
  // because the count is one.
  cloud_->setFault(Route::BatteryStatus, Fault::missingAttribute("batteryLevel").times(1));
  const Json attributes = Json::parse(send(Route::BatteryStatus)->body)["data"]["attributes"];
  EXPECT_FALSE(attributes.contains("batteryLevel"));
  EXPECT_TRUE(attributes.contains("plugStatus") && attributes.contains("timestamp"));
  EXPECT_THROW(BatteryStatus::fromJson(attributes), RecordError);
  EXPECT_NO_THROW(
      BatteryStatus::fromJson(Json::parse(send(Route::BatteryStatus)->body)["data"]["attributes"]));

  // Answers without attributes lose the key at their top level.
  cloud_->setFault(Route::GetJwt, Fault::missingAttribute("id_token"));
  const Json jwt = Json::parse(send(Route::GetJwt)->body);
  EXPECT_EQ(jwt["statusCode"], 200);
  EXPECT_FALSE(jwt.contains("id_token"));
}

TEST_F(CarCloudFaultTest, FaultKindsByName) {
  std::set<std::string_view> names;
  // Walks the enum from 0 to WrongShape, so it relies on WrongShape being the last kind and on the
  // values having no gaps.
  for (int k = 0; k <= static_cast<int>(Fault::Kind::WrongShape); ++k) {
    const auto kind = static_cast<Fault::Kind>(k);
    names.insert(faultKindName(kind));
    EXPECT_EQ(faultKindFromName(faultKindName(kind)), kind) << faultKindName(kind);
  }
  EXPECT_EQ(names.size(), 10u) << "every kind has a name of its own";
  EXPECT_EQ(faultKindFromName("redirect"), Fault::Kind::Redirect);
  EXPECT_EQ(faultKindFromName("cut-after-headers"), Fault::Kind::CutAfterHeaders);
  // Names match case-sensitively, and an empty name maps to none.
  EXPECT_EQ(faultKindFromName("Redirect"), std::nullopt);
  EXPECT_EQ(faultKindFromName(""), std::nullopt);
}

TEST_F(CarCloudFaultTest, FaultsOfTheWireAsARealServerMayGiveThem) {
  cloud_->setFault(Route::BatteryStatus, Fault::redirect().times(1));
  const auto redirected = send(Route::BatteryStatus);
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->status, 307);
  // The redirect keeps the port and path but names localhost instead of 127.0.0.1.
  EXPECT_EQ(redirected->get_header_value("Location"),
            "http://localhost:" + std::to_string(cloud_->port()) +
                carPath(settings_, session_, kVin, "battery-status"));

  cloud_->setFault(Route::BatteryStatus, Fault::cutAfterHeaders().times(1));
  // Headers arrive, then the connection closes before the announced body, so the client has no
  // result.
  EXPECT_FALSE(send(Route::BatteryStatus)) << "the body ends before its length";

  cloud_->setFault(Route::BatteryStatus, Fault::emptyError(401).times(1));
  const auto empty = send(Route::BatteryStatus);
  EXPECT_EQ(empty->status, 401);
  EXPECT_EQ(empty->body, "");

  // Only the charset is dropped; the body stays valid.
  cloud_->setFault(Route::BatteryStatus, Fault::noCharset().times(1));
  const auto plain = send(Route::BatteryStatus);
  EXPECT_EQ(plain->get_header_value("Content-Type"), "application/json");
  EXPECT_TRUE(Json::parse(plain->body)["data"].contains("attributes"));

  // The whole answer is replaced by the given JSON, here null.
  cloud_->setFault(Route::Login, Fault::wrongShape(Json(nullptr)).times(1));
  EXPECT_EQ(send(Route::Login)->body, "null");

  // The body comes in slowly but whole; 12345.6 is the mileage the car starts with.
  cloud_->setFault(Route::Cockpit, Fault::trickle(std::chrono::milliseconds(1)).times(1));
  const auto trickled = send(Route::Cockpit);
  EXPECT_EQ(trickled->status, 200);
  EXPECT_EQ(Json::parse(trickled->body)["data"]["attributes"]["totalMileage"], 12345.6);
}

TEST_F(CarCloudFaultTest, StallHoldsTheAnswerUntilCleared) {
  // The setup's sign-in requests are cleared, so the wait below counts only the stalled request.
  cloud_->clearRequests();
  cloud_->setFault(Route::BatteryStatus, Fault::stall());
  auto answer = std::async(std::launch::async, [this] {
    httplib::Client c(CarCloud::kHost, cloud_->port());
    // The read timeout is raised so that the client does not end the request before the stall is
    // cleared.
    c.set_read_timeout(60, 0);
    const auto r = c.Get(carPath(settings_, session_, kVin, "battery-status"),
                         vehicleHeaders(settings_, session_.idToken));
    return r ? r->status : -1;
  });
  // The request is in the log, but its answer must still be pending.
  ASSERT_TRUE(eventually([&] { return cloud_->requests().size() == 1; }));
  EXPECT_NE(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
  // Other routes keep answering meanwhile.
  EXPECT_EQ(send(Route::Cockpit)->status, 200);
  // Clearing the fault releases the held request, which then answers normally.
  cloud_->clearFault(Route::BatteryStatus);
  EXPECT_EQ(answer.get(), 200);

  // A stall with a length ends by itself.
  cloud_->setFault(Route::Cockpit, Fault::stall(std::chrono::seconds(1)).times(1));
  EXPECT_EQ(send(Route::Cockpit)->status, 200);
}

TEST_F(CarCloudFaultTest, StoppingTheServerReleasesAStall) {
  cloud_->clearRequests();
  cloud_->setFault(Route::HvacStart, Fault::stall());
  // The port is copied in because cloud_ is reset while this thread is still waiting.
  auto answer = std::async(std::launch::async, [this, port = cloud_->port()] {
    httplib::Client c(CarCloud::kHost, port);
    c.set_read_timeout(60, 0);
    const auto r = c.Post(carPath(settings_, session_, kVin, "actions/hvac-start"),
                          vehicleHeaders(settings_, session_.idToken), kHvacBody, kCommandType);
    return r ? r->status : -1;
  });
  ASSERT_TRUE(eventually([&] { return cloud_->requests().size() == 1; }));
  // Destroying the cloud must end the held request with something other than 200, or with no
  // answer at all (-1).
  cloud_.reset();
  EXPECT_NE(answer.get(), 200);
}

TEST_F(CarCloudFaultTest, RefusedConnectionsThenListeningAgainOnTheSamePort) {
  const int port = cloud_->port();
  // With listening stopped, a request fails at connect with Error::Connection.
  cloud_->refuseConnections();
  EXPECT_FALSE(cloud_->listening());
  const auto refused = send(Route::BatteryStatus);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), httplib::Error::Connection);

  cloud_->acceptConnections();
  EXPECT_TRUE(cloud_->listening());
  // Listening resumes on the same port, so settings already handed out stay valid.
  EXPECT_EQ(cloud_->port(), port);
  EXPECT_EQ(send(Route::BatteryStatus)->status, 200);
}

}  // namespace
}  // namespace voltaro::sim
