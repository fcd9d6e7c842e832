// The car cloud client against the simulated cloud on 127.0.0.1, on a manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/cloud/dacia_anmeldung.h"
#include "core/cloud/daciabefehle.h"
#include "core/cloud/holeautodaten.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "sim/car_cloud.h"
#include "tests/support/sim_car_fixture.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The VIN handed to the fixture base with the start time; every test reads and commands this car
// unless it builds a profile under a VIN of its own.
constexpr const char* kVin = "VF1TEST0000000001";

// Fixture over SimCloudTest holding one signed-up profile and a counting saver. It wraps the
// client calls so each test runs them to completion and then inspects two things: the profile's
// connection log and the requests the simulated cloud recorded.
class CloudClientTest : public testing::SimCloudTest {
 protected:
  // The manual clock starts at a fixed local time and moves only through clock_, so token ages and
  // throttle gaps in the tests are exact.
  CloudClientTest() : SimCloudTest(DateTime::fromLocal(2026, 12, 15, 22, 0), kVin) {}

  void SetUp() override {
    SimCloudTest::SetUp();
    // The base SetUp runs first. The profile is rebuilt for every test, so tokens, counters and
    // log lines from one test never reach the next.
    profile = signedUpProfile(kVin);
  }
  // Runs the whole read through blockOn with the profile, the counting saver and the data dir's
  // database, so the result and all side effects are in place when it returns.
  Result fetch() { return blockOn(HoleAutodaten::holeAutoDaten(profile, saver, dir.database())); }
  // Only the sign-in step, with a new DaciaAnmeldung per call; the answer is "ok" or an error
  // text, as the tests below show.
  std::string signIn() { return blockOn(DaciaAnmeldung(profile, dir.database()).anmeldung()); }
  // The client appends its log lines here. Each line carries a prefix before the text, which is
  // why logHas matches on the end.
  const std::vector<std::string>& log() const { return profile->logging.verbindungen; }
  // True when some line ends with a space followed by text. This skips each line's prefix, but a
  // text that appears only mid-line does not match; an empty log gives false.
  bool logHas(const std::string& text) const {
    return std::any_of(log().begin(), log().end(),
                       [&](const std::string& l) { return l.ends_with(" " + text); });
  }
  // A plain substring match on the target, in recorded order, so both "battery-status" and "/lb/"
  // work as filters.
  std::vector<sim::LoggedRequest> requestsTo(const std::string& pathPart) const {
    std::vector<sim::LoggedRequest> out;
    for (const auto& r : cloud->requests()) {
      if (r.target.find(pathPart) != std::string::npos) out.push_back(r);
    }
    return out;
  }

  // Replaced in SetUp, and replaced again inside tests that need a separate throttle record.
  std::shared_ptr<AutoProfile> profile;
  // Counts profile saves, so tests can check how often the client wrote the profile.
  testing::CountingSaver saver;
};

TEST_F(CloudClientTest, FetchSignsInThenReadsTheFourStatuses) {
  // The expected mileage of 512 from 512.9 shows the fraction is dropped, not rounded.
  cloud->setMileage(kVin, 512.9);
  const Result r = fetch();
  ASSERT_TRUE(r.success) << r.error.value_or("");
  EXPECT_EQ(r.message, "Daten geholt ok.");
  EXPECT_EQ(profile->daciaAnmeldedaten.accountId, account.accountId);
  EXPECT_FALSE(profile->daciaAnmeldedaten.id_token.empty());
  // Exactly now, because the manual clock does not move while the fetch runs.
  EXPECT_EQ(profile->daciaAnmeldedaten.tokenTime, clock::now());
  EXPECT_EQ(profile->autoInfos.batteryStatus.batteryLevel, 50);
  EXPECT_EQ(profile->autoInfos.cockpit.totalMileage, 512);
  EXPECT_EQ(saver.saves, 1) << "the new token is saved once";
  // Each expected log text is checked on its own so a failure names the missing one.
  for (const char* line :
       {"Dacia-Anmeldung ok", "Token Reset", "Batterie 50% Charging 1.0 Plugin 1",
        "Hole Cockpit Daten OK", "Hole Location Daten OK", "Hole Klima Daten OK"}) {
    EXPECT_TRUE(logHas(line)) << line;
  }

  const auto login = requestsTo("/lb/accounts.login");
  ASSERT_EQ(login.size(), 1u);
  // Form-encoded: the @ of the e-mail becomes %40, and the identity key is the one for the
  // profile's country "DE".
  EXPECT_EQ(login[0].body, "ApiKey=" + sim::CarCloud::identityApiKey("DE") +
                               "&loginId=owner%40example.com&password=geheim&include=data"
                               "&sessionExpiration=60");
  EXPECT_EQ(login[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  const auto battery = requestsTo("battery-status");
  ASSERT_EQ(battery.size(), 1u);
  // The battery read uses version 2 of the car-adapter path, under the account id learned at
  // sign-in, with the country as query.
  EXPECT_EQ(battery[0].target, "/kamereon/commerce/v1/accounts/" + account.accountId +
                                   "/kamereon/kca/car-adapter/v2/cars/" + kVin +
                                   "/battery-status?country=DE");
  EXPECT_EQ(battery[0].header("apikey"), sim::CarCloud::vehicleApiKey());
  EXPECT_EQ(battery[0].header("x-gigya-id_token"), profile->daciaAnmeldedaten.id_token);

  // A second fetch within the token's age signs in no more.
  cloud->clearRequests();
  // Twenty minutes is short enough that the stored token is reused. Meanwhile the simulated car
  // keeps charging on the manual clock.
  clock_->advanceMinutes(20);
  ASSERT_TRUE(fetch().success);
  EXPECT_TRUE(requestsTo("accounts.login").empty());
  EXPECT_EQ(profile->autoInfos.batteryStatus.batteryLevel, 50 + 9) << "20 min at 7.4 kW";
}

TEST_F(CloudClientTest, CommandsPostTheirBodiesAndCheckTwoCyclesLater) {
  ASSERT_TRUE(fetch().success);
  DaciaBefehle befehle(profile, saver);
  // Saves are counted from here, so the two saves caused by ladenStart are measured apart from
  // those of the fetch.
  const int savesBefore = saver.saves;
  // A filled optional means the command went out. ContactModeOffSendsNothing shows an empty one
  // when no request is sent.
  ASSERT_TRUE(blockOn(befehle.ladenStart("stop")).has_value());
  EXPECT_EQ(profile->ladeKlimaKonfig.letzterBatteriewert, 50);
  EXPECT_EQ(profile->arbeitsdaten.abfrageBefehlErfolgreich, 2);
  EXPECT_EQ(saver.saves, savesBefore + 2);
  EXPECT_TRUE(logHas("Laden stop OK 1 1.0"));
  // The simulated car has stopped charging, so the posted body took effect.
  EXPECT_FALSE(cloud->car(kVin).charging);

  ASSERT_TRUE(blockOn(befehle.ladenStart("start")).has_value());
  ASSERT_TRUE(blockOn(befehle.klimaStart()).has_value());
  EXPECT_TRUE(logHas("Klima Start OK"));
  // Two pause-resume posts, stop then start, so index 1 is the resume.
  const auto charge = requestsTo("charge/pause-resume");
  ASSERT_EQ(charge.size(), 2u);
  EXPECT_EQ(charge[1].target, "/kamereon/commerce/v1/accounts/" + account.accountId +
                                  "/kamereon/kcm/v1/vehicles/" + kVin +
                                  "/charge/pause-resume?country=DE");
  EXPECT_EQ(charge[1].body, DaciaBefehle::kResumeBody);
  // Commands use the JSON:API content type, unlike the form-encoded login.
  EXPECT_EQ(charge[1].header("Content-type"), "application/vnd.api+json; charset=utf-8");
  const auto klima = requestsTo("hvac-start");
  ASSERT_EQ(klima.size(), 1u);
  EXPECT_EQ(
      klima[0].body,
      R"({"data":{"type":"HvacStart","attributes":{"action":"start","targetTemperature":"21"}}})");
  // The cloud parsed the same temperature, sent as a string, out of the posted body.
  EXPECT_THAT(cloud->commands(kVin).back().targetTemperature, "21");
}

TEST_F(CloudClientTest, ThirdChargeStartResetsTheCounterAndFlagsPlugState3) {
  ASSERT_TRUE(fetch().success);
  // Set on the profile before the starts; it is what makes the third start raise plugin3Fehler.
  profile->autoInfos.batteryStatus.plugStatus = 3;
  DaciaBefehle befehle(profile, saver);
  std::vector<int> counters;
  for (int i = 0; i < 3; ++i) {
    blockOn(befehle.ladenStart("start"));
    counters.push_back(profile->arbeitsdaten.befehlLadenSart);
  }
  // The third start resets the counter to 0 instead of reaching 3.
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(profile->arbeitsdaten.plugin3Fehler);
  EXPECT_TRUE(logHas("Befehl Laden Start gelöscht"));
}

TEST_F(CloudClientTest, SignInThrottle) {
  // Four sign-ins a minute apart run; the fifth is refused for ten minutes.
  std::vector<std::string> answers;
  for (int i = 0; i < 5; ++i) {
    answers.push_back(signIn());
    // One minute after each attempt, including the refused fifth one.
    clock_->advanceMinutes(1);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok", "ok", "ok",
                                               "Anmeldung zu früh. Mind. 10min Abstand"}));
  EXPECT_EQ(requestsTo("accounts.login").size(), 4u);
  // After the loop the clock stands at minute 5 while the fourth sign-in ran at minute 3. Adding
  // 11 - 2 = 9 minutes puts it 11 minutes after the fourth sign-in.
  clock_->set(clock::now().addMinutes(11 - 2));  // 11 minutes after the fourth
  EXPECT_EQ(signIn(), "ok");
  auto& store = dir.database();
  // Read back from the stored local record rather than from the profile; after the pause the
  // counter starts again at 1.
  EXPECT_EQ(blockOn(store.loadLokaleProfileDaten(kVin))->counterAnmeldung, 1);

  // 30 seconds after an attempt: refused whatever the counter.
  clock_->advanceSeconds(30);
  EXPECT_EQ(signIn(), "Anmeldung zu früh. Mind. 50s Abstand");
  // Four requests from the loop plus the one at the successful sign-in; the refusal sent nothing.
  EXPECT_EQ(requestsTo("accounts.login").size(), 5u);
}

TEST_F(CloudClientTest, TokenAgeDecidesWhetherToSignIn) {
  struct Case {
    int mode;
    int ageMinutes;
    bool emptyToken;
    bool force;
    const char* expected;
  };
  // Mode 1 renews between 11 h and 13 h, mode 2 between 17 and 19 min, and mode 3 renews even at 1
  // min. Force or an empty token renews at age 0.
  const Case cases[] = {
      {1, 11 * 60, false, false, "Token Ok"}, {1, 13 * 60, false, false, "Token erneuert"},
      {2, 17, false, false, "Token Ok"},      {2, 19, false, false, "Token erneuert"},
      {3, 1, false, false, "Token erneuert"}, {1, 0, false, true, "Token erneuert"},
      {1, 0, true, false, "Token erneuert"},
  };
  int n = 0;
  for (const auto& c : cases) {
    profile = signedUpProfile("CAR" + std::to_string(n++));  // own throttle record per case
    auto& login = profile->daciaAnmeldedaten;
    login.tokenModeAktuell = c.mode;
    login.id_token = c.emptyToken ? "" : "old-token";
    // The token's age is set backwards from the manual clock by the case's minutes.
    login.tokenTime = clock::now().addMinutes(-c.ageMinutes);
    EXPECT_EQ(blockOn(DaciaAnmeldung(profile, dir.database()).tokenalterTest(c.force)), c.expected)
        << "mode " << c.mode << ", " << c.ageMinutes << " min";
  }
}

TEST_F(CloudClientTest, SignInErrorsBecomeTexts) {
  profile->daciaAnmeldedaten.daciaPasswort = "falsch";
  EXPECT_EQ(signIn(), "gigya1 Fehler: Invalid LoginID (Code: 403)");
  EXPECT_TRUE(logHas("Anmeldung Fehler: gigya1 Fehler: Invalid LoginID (Code: 403)"));

  // A minute between attempts keeps each one clear of the refusal seen 30 s after an attempt in
  // SignInThrottle.
  clock_->advanceMinutes(1);
  cloud->setFault(sim::Route::Login, sim::Fault::httpStatus(503));
  EXPECT_EQ(signIn(), "gigya1 Fehler: HTTP 503: Service Unavailable");

  clock_->advanceMinutes(1);
  cloud->clearFaults();
  cloud->refuseConnections();
  // Only the prefix is fixed; the rest comes from the transport error.
  EXPECT_THAT(signIn(), StartsWith("gigya1 Fehler "));
  cloud->acceptConnections();

  clock_->advanceMinutes(20);  // past the burst pause
  profile->daciaAnmeldedaten.daciaPasswort = "geheim";
  // With the right password the identity steps pass, so the failure lands at the persons lookup
  // and is reported only as "kamereon Fehler".
  cloud->setFault(sim::Route::Persons, sim::Fault::httpStatus(500));
  EXPECT_EQ(signIn(), "kamereon Fehler");
}

TEST_F(CloudClientTest, FailedBatteryReadsSwitchLoginServerOnlyUnderAutomaticChoice) {
  ASSERT_TRUE(fetch().success);
  cloud->setFault(sim::Route::BatteryStatus, sim::Fault::httpStatus(500));
  std::vector<int> servers;
  // Two failing fetches, recording the login server after each one.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(fetch().error, "Daten geholt error.");
    servers.push_back(profile->daciaAnmeldedaten.loginServerAktuell);
  }
  // Under automatic choice each failed battery read flips the server, 1 to 2 and back to 1.
  EXPECT_EQ(servers, (std::vector<int>{2, 1}));
  EXPECT_TRUE(logHas("Tausche Login-Server zu 2"));
  EXPECT_TRUE(logHas("Hole Daten Fehler: HTTP 500"));
  EXPECT_TRUE(logHas("Hole Batterie Daten Fehler"));
  EXPECT_TRUE(profile->arbeitsdaten.batteryHoleFehler);

  // The battery fault is still set, yet with loginServerAuswahl 1 the server stays at 1.
  profile->daciaAnmeldedaten.loginServerAuswahl = 1;
  fetch();
  EXPECT_EQ(profile->daciaAnmeldedaten.loginServerAktuell, 1);
}

TEST_F(CloudClientTest, SecondLoginServerIsTheAccountsHost) {
  profile->daciaAnmeldedaten.loginServerAktuell = 2;
  EXPECT_EQ(signIn(), "ok");
  // Server 2 signs in under /accounts/, and nothing goes to the /lb/ path that server 1 uses in
  // the first test.
  EXPECT_EQ(requestsTo("/accounts/accounts.login").size(), 1u);
  EXPECT_TRUE(requestsTo("/lb/").empty());
}

TEST_F(CloudClientTest, UnusableReadsAreLoggedAndKeepThePreviousStatus) {
  ASSERT_TRUE(fetch().success);
  const Location before = profile->autoInfos.location;
  cloud->setFault(sim::Route::Location, sim::Fault::wrongShape());
  // The cloud's position changes, so a read that wrongly succeeded would show a new latitude.
  cloud->setPosition(kVin, 52.5, 13.4);
  EXPECT_TRUE(fetch().success) << "a failed position read does not fail the fetch";
  EXPECT_EQ(profile->autoInfos.location.gpsLatitude, before.gpsLatitude);
  EXPECT_TRUE(logHas("Hole Location Daten Fehler"));

  // A battery answer missing batteryLevel fails the whole fetch, unlike the location failure
  // above.
  cloud->setFault(sim::Route::BatteryStatus, sim::Fault::missingAttribute("batteryLevel"));
  EXPECT_EQ(fetch().error, "Daten geholt error.");
  EXPECT_THAT(log(), Contains(HasSubstr("Hole Daten Fehler: Unerwarteter Fehler - ")));

  cloud->setFault(sim::Route::BatteryStatus, sim::Fault::notJson());
  EXPECT_EQ(fetch().error, "Daten geholt error.");
}

TEST_F(CloudClientTest, StalledReadEndsAsNetworkFailureAfterTheTimeout) {
  ASSERT_TRUE(fetch().success);
  // The fetch returns only once the client gives up on the stalled answer. The fault is cleared so
  // the fixture's teardown sees a normal cloud.
  cloud->setFault(sim::Route::BatteryStatus, sim::Fault::stall());
  EXPECT_EQ(fetch().error, "Daten geholt error.");
  EXPECT_THAT(log(), Contains(HasSubstr("Hole Daten Fehler: Netzwerkfehler (DNS/Verbindung) - ")));
  cloud->clearFaults();
}

TEST_F(CloudClientTest, ParkedCarInTheRealServiceShapesIsRead) {
  cloud->setPlugged(kVin, false);
  cloud->setMileage(kVin, 512.9);
  cloud->setPosition(kVin, 52.5, 13.4);  // no heading: null
  const Result r = fetch();
  ASSERT_TRUE(r.success) << r.error.value_or("");
  const AutoInfos& infos = profile->autoInfos;
  // The parked car's answer has no remaining time, so it reads as 0.
  EXPECT_EQ(infos.batteryStatus.chargingRemainingTime, 0);
  EXPECT_EQ(infos.batteryStatus.timestamp, clock::now()) << "its +01:00 offset is read";
  EXPECT_EQ(infos.cockpit.totalMileage, 512);
  EXPECT_EQ(infos.location.gpsLatitude, 52.5);
  EXPECT_EQ(infos.location.gpsDirection, std::nullopt);
  EXPECT_EQ(profile->daciaAnmeldedaten.loginServerAktuell, 1) << "no login server switch";
}

TEST_F(CloudClientTest, BrokenExchangesAreNetworkFailuresAndNoRedirectIsFollowed) {
  ASSERT_TRUE(fetch().success);
  const sim::Fault faults[] = {sim::Fault::redirect(), sim::Fault::cutAfterHeaders(),
                               sim::Fault::trickle()};
  for (const sim::Fault& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.kind));
    // Log and request records are cleared each round, so every match belongs to the current fault.
    profile->logging.verbindungen.clear();
    cloud->clearRequests();
    cloud->setFault(sim::Route::BatteryStatus, fault);
    EXPECT_EQ(fetch().error, "Daten geholt error.");
    EXPECT_THAT(log(),
                Contains(HasSubstr("Hole Daten Fehler: Netzwerkfehler (DNS/Verbindung) - ")));
    cloud->clearFaults();
  }
  // The redirect names this server under another origin: a followed one would arrive here
  // with the vehicle API's key and token.
  cloud->setFault(sim::Route::BatteryStatus, sim::Fault::redirect());
  fetch();
  // Every recorded request is checked, so a redirect the client followed would show up as a Host
  // starting with localhost.
  for (const auto& r : cloud->requests()) {
    EXPECT_THAT(r.header("Host"), ::testing::Not(StartsWith("localhost"))) << r.target;
  }
}

TEST_F(CloudClientTest, IdentityKeyFollowsTheCountryOfTheLoginData) {
  struct Case {
    const char* accountCountry;
    const char* loginCountry;
    const char* keyCountry;
    const char* result;
  };
  const Case cases[] = {
      {"AT", "AT", "AT", "ok"},
      {"FR", "FR", "DE", "ok"},  // a country without a key of its own uses that of "DE"
      {"DE", "de", "DE", "ok"},
      {"AT", "XX", "DE", "gigya1 Fehler: Invalid ApiKey parameter (Code: 400)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loginCountry);
    // A fresh e-mail and account per case; the profile also gets its own VIN, so the throttle of
    // one case cannot refuse the next.
    const std::string email = "land" + std::to_string(++n) + "@example.com";
    cloud->addAccount(email, kPassword, c.accountCountry);
    cloud->clearRequests();
    auto p = signedUpProfile("CAR" + std::to_string(n));
    p->daciaAnmeldedaten.daciaName = email;
    p->daciaAnmeldedaten.country = c.loginCountry;
    // In the last case the key chosen from login country "XX" is the "DE" one, which the "AT"
    // account refuses. Lower-case "de" still selects the "DE" key.
    EXPECT_EQ(blockOn(DaciaAnmeldung(p, dir.database()).anmeldung()), c.result);
    const auto login = requestsTo("/accounts.login");
    ASSERT_EQ(login.size(), 1u);
    // Checked even for the refused case, so the key choice is tested apart from the answer.
    EXPECT_THAT(login[0].body, StartsWith("ApiKey=" + sim::CarCloud::identityApiKey(c.keyCountry)));
  }
}

TEST_F(CloudClientTest, ContactModeOffSendsNothing) {
  profile->config.daciaKontaktMode = DaciaKontaktMode::Aus;
  // With no token the fetch stops at sign-in.
  EXPECT_EQ(fetch().error, "Keine Anmeldung möglich.");
  EXPECT_TRUE(logHas("DaciaAbfrage aus: Anmeldung"));

  // A fresh token gets the fetch past sign-in, so it stops at the read instead.
  profile->daciaAnmeldedaten.id_token = "still-valid";
  profile->daciaAnmeldedaten.tokenTime = clock::now();
  EXPECT_EQ(fetch().error, "Daten geholt error.");
  EXPECT_TRUE(logHas("DaciaAbfrage aus: HoleDaten"));

  DaciaBefehle befehle(profile, saver);
  EXPECT_FALSE(blockOn(befehle.ladenStart("stop")).has_value());
  EXPECT_TRUE(logHas("DaciaAbfrage aus: Laden stop"));
  EXPECT_EQ(profile->arbeitsdaten.befehlLadenStopp, 1) << "the attempt still counts";
  EXPECT_FALSE(blockOn(befehle.klimaStart()).has_value());
  EXPECT_TRUE(logHas("DaciaAbfrage aus: KlimaStart"));
  // Across all four calls nothing reached the cloud.
  EXPECT_TRUE(cloud->requests().empty());
}

TEST_F(CloudClientTest, CommandTransportFailureReachesTheCaller) {
  ASSERT_TRUE(fetch().success);
  cloud->refuseConnections();
  DaciaBefehle befehle(profile, saver);
  // A refused connection leaves ladenStart as an exception rather than an empty optional;
  // connections are reopened afterwards for teardown.
  EXPECT_THROW(blockOn(befehle.ladenStart("stop")), http::TransportError);
  cloud->acceptConnections();
}

}  // namespace
}  // namespace voltaro
