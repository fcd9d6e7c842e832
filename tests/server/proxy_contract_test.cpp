// The proxy client against both proxy servers, the simulated one and voltaro-server: every
// answer the client reads and every change it makes on the server is the same on both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/proxy/api_endpoints.h"
#include "core/proxy/api_service.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/settings.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/server/proxy_backend.h"
#include "tests/support/proxy_client_globals.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::ProxyKind;

constexpr const char* kUser = "owner@example.com";
constexpr const char* kPassword = "Geheim-1";
// The build the client reports. The outdated-build test refuses it at a minimum of 177 and accepts
// it at 176.
constexpr const char* kBuild = "176";
// As the app makes them: 32 letters and digits.
constexpr const char* kApiKey = "A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3";
// Both a wrong password and an unknown user must get this same message.
constexpr const char* kWrongLogin = "Benutzername oder Passwort falsch.";

// Each TEST_P runs twice, once against each ProxyKind.
class ProxyContractTest : public ::testing::TestWithParam<ProxyKind> {
 protected:
  // The clock and the settings are installed before anything else is made. The server must exist
  // before the client globals, which take its base URL.
  void SetUp() override {
    clock::install(clock_);
    installServiceSettings(ServiceSettings::defaults());
    server = testing::makeProxyBackend(GetParam());

    profile = testing::installProxyClientGlobals(server->baseUrl(), kUser, kPassword, kBuild);
    service = std::make_unique<ApiService>(storage, dir.database(), globals(), dir.core());
  }
  // The service goes before the server, and the globals, settings and clock are reset, so the next
  // test starts from the defaults.
  void TearDown() override {
    service.reset();
    server.reset();
    globals() = Globals{};
    installServiceSettings(ServiceSettings::defaults());
    clock::install(nullptr);
  }

  // Blocks until the coroutine is done and returns its Result.
  static Result run(QCoro::Task<Result> task) { return blockOn(std::move(task)); }

  // The account as the program makes it: registered with the car's sign-in data.
  Result registerAs(const std::string& user, const std::string& password,
                    const std::string& vin = "VF1NEW") {
    DaciaAnmeldedaten anmeldedaten = DaciaAnmeldedaten::create();
    anmeldedaten.daciaName = user;
    anmeldedaten.daciaPasswort = password;
    anmeldedaten.vin = vin;
    return run(service->registerDaciaUser(anmeldedaten));
  }
  void registerOwner() {
    const Result r = registerAs(kUser, kPassword);
    // A fatal failure here returns only from this helper, which is why the tests wrap each call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(r.success) << r.error.value_or("");
  }
  // A sign-in of another device, which keeps nothing.
  Result signInElsewhere(const std::string& user, const std::string& password) {
    // The sign-in uses its own storage and Api, so the service's token and stored data stay
    // untouched.
    InMemorySecureStorage elsewhere;
    Api api(server->baseUrl(), kBuild, elsewhere);
    return blockOn(api.loginUser(user, password));
  }

  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(DateTime::fromLocal(2026, 3, 10, 9, 0));
  testing::TempDataDir dir;
  InMemorySecureStorage storage;
  std::unique_ptr<testing::ProxyBackend> server;
  std::shared_ptr<AutoProfile> profile;
  std::unique_ptr<ApiService> service;
};

TEST_P(ProxyContractTest, RegistrationSignsInWithTheCarLoginAndRefusesASecond) {
  const Result r = registerAs(kUser, kPassword);
  ASSERT_TRUE(r.success) << r.error.value_or("");
  ASSERT_TRUE(r.token.has_value());
  EXPECT_EQ(service->api()->token, r.token);
  EXPECT_TRUE(server->passwordMatches(kUser, kPassword));
  EXPECT_TRUE(signInElsewhere(kUser, kPassword).success);
  // The wrong password and the unknown user below must yield identical errors.
  EXPECT_EQ(signInElsewhere(kUser, "falsch").error, kWrongLogin);
  EXPECT_EQ(signInElsewhere("nobody@example.com", kPassword).error, kWrongLogin);

  const Result again = registerAs(kUser, "anders");
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.error, "Benutzer existiert bereits.");
  EXPECT_TRUE(server->passwordMatches(kUser, kPassword)) << "the first registration stands";
}

TEST_P(ProxyContractTest, ProfileRoundTripsAndPartialUpdatesUnderAnEncodedId) {
  ASSERT_NO_FATAL_FAILURE(registerOwner());
  // A space, a slash and an umlaut in the id check that the client encodes the id in the path and
  // that the server decodes it.
  profile->id = "VF1 X/ä";
  profile->daciaAnmeldedaten.autoName = "Kleiner Grüner";
  profile->autoInfos.batteryStatus.batteryLevel = 63;
  profile->config.loglaenge = 120;
  const Json sent = profile->toJson();

  const Result put = run(service->putAutoProfile(*profile));
  ASSERT_TRUE(put.success) << put.error.value_or("");
  EXPECT_EQ(server->profile(kUser, profile->id), sent);
  const Result got = run(service->getAutoProfile(profile->id));
  ASSERT_TRUE(got.success) << got.error.value_or("");
  ASSERT_NE(got.profile, nullptr);
  // Both sides are compared through jsonText, the text form of the JSON.
  EXPECT_EQ(jsonText(got.profile->toJson()), jsonText(sent));
  EXPECT_EQ(run(service->getUserIds()).vins, std::vector<std::string>{profile->id});

  // The settings upload merges into the stored profile, the status upload replaces autoInfos.
  AutoProfile changed = *profile;
  changed.config.loglaenge = 77;
  changed.autoInfos.batteryStatus.batteryLevel = 80;
  ASSERT_TRUE(run(service->updateClientToProxyConfig(changed.id, changed.clientToProxy())).success);
  const Result merged = run(service->getAutoProfile(profile->id));
  ASSERT_NE(merged.profile, nullptr);
  EXPECT_EQ(merged.profile->config.loglaenge, 77);
  // The settings upload left the battery level at 63, so it does not touch autoInfos.
  EXPECT_EQ(merged.profile->autoInfos.batteryStatus.batteryLevel, 63);
  ASSERT_TRUE(run(service->updateClientToProxyAutoInfos(changed.id, changed.autoInfos)).success);
  EXPECT_EQ(run(service->getAutoProfile(profile->id)).profile->autoInfos.batteryStatus.batteryLevel,
            80);

  // A settings upload for a car the server has not seen creates a readable profile.
  AutoProfile other = AutoProfile::create();
  other.id = "VF1OTHER";
  other.config.loglaenge = 33;
  ASSERT_TRUE(run(service->updateClientToProxyConfig(other.id, other.clientToProxy())).success);
  const Result created = run(service->getAutoProfile(other.id));
  ASSERT_TRUE(created.success) << created.error.value_or("");
  EXPECT_EQ(created.profile->config.loglaenge, 33);
  EXPECT_THAT(server->profileIds(kUser), ElementsAre(profile->id, "VF1OTHER"));
  // The server keeps the profiles in the order they were first stored.
  EXPECT_EQ(run(service->getUserIds()).vins, (std::vector<std::string>{profile->id, "VF1OTHER"}));

  // Unlike the settings upload, a status upload for an unknown car fails instead of creating one.
  const Result unknown = run(service->updateClientToProxyAutoInfos("VF1NONE", other.autoInfos));
  EXPECT_FALSE(unknown.success);
  EXPECT_EQ(unknown.error, "AutoProfil VF1NONE nicht gefunden.");
  const Result unread = run(service->getAutoProfile("VF1NONE"));
  EXPECT_EQ(unread.error, "AutoProfil VF1NONE nicht gefunden.");
}

TEST_P(ProxyContractTest, APasswordChangeNeedsTheOldPasswordAndEndsIt) {
  ASSERT_NO_FATAL_FAILURE(registerOwner());
  // The new password comes first and the old one second. A wrong old password leaves the stored
  // password unchanged.
  const Result wrong = run(service->changePassword("Neu-3", "falsch"));
  EXPECT_FALSE(wrong.success);
  EXPECT_EQ(wrong.error, "Das alte Passwort ist falsch.");
  EXPECT_TRUE(server->passwordMatches(kUser, kPassword));

  const Result changed = run(service->changePassword("Neu-2", kPassword));
  ASSERT_TRUE(changed.success) << changed.error.value_or("");
  EXPECT_EQ(changed.message, "Passwort geändert.");
  EXPECT_TRUE(signInElsewhere(kUser, "Neu-2").success);
  // After the change, the old password is refused like any wrong one.
  EXPECT_EQ(signInElsewhere(kUser, kPassword).error, kWrongLogin);
}

TEST_P(ProxyContractTest, ApiKeyAndNotificationSettingsAreKeptWithTheAccount) {
  ASSERT_NO_FATAL_FAILURE(registerOwner());
  const Result key = run(service->updateApiKey(kApiKey));
  ASSERT_TRUE(key.success) << key.error.value_or("");
  EXPECT_EQ(key.message, "API-Key erfolgreich übertragen.");

  BenachrichtigungConfig config = BenachrichtigungConfig::create();
  config.fcmToken = "device-1";
  config.benachrichtigeBeiAkkuVoll = true;
  const Result synced = run(service->updateBenachrichtigungConfig(config));
  ASSERT_TRUE(synced.success) << synced.error.value_or("");
  EXPECT_EQ(synced.message, "Benachrichtigungseinstellungen gespeichert.");
  // The reset is sent with the flag off while sync still holds it on, which checks that the server
  // keeps the two separately.
  config.benachrichtigeBeiAkkuVoll = false;
  const Result reset = run(service->resetBenachrichtigungConfig(config));
  ASSERT_TRUE(reset.success) << reset.error.value_or("");

  EXPECT_TRUE(server->apiKeyIs(kUser, kApiKey));
  const auto stored = server->notifications(kUser);
  EXPECT_EQ(stored.reset, config.toJson());
  ASSERT_TRUE(stored.sync.has_value());
  EXPECT_EQ(stored.sync->at("benachrichtigeBeiAkkuVoll"), true);
}

// Deleting a car signs the device out; deleting the account ends every sign-in with it.
TEST_P(ProxyContractTest, DeletingACarAndThenTheAccount) {
  ASSERT_NO_FATAL_FAILURE(registerOwner());
  ASSERT_TRUE(run(service->putAutoProfile(*profile)).success);
  const Result deleted = run(service->deleteAuto(profile->id));
  ASSERT_TRUE(deleted.success) << deleted.error.value_or("");
  EXPECT_EQ(deleted.message, "Auto erfolgreich gelöscht.");
  EXPECT_TRUE(server->profileIds(kUser).empty());
  // The successful delete also leaves the client without a token.
  EXPECT_FALSE(service->api()->token.has_value());

  clock_->advanceSeconds(721);
  const Result gone = run(service->deleteUser());
  ASSERT_TRUE(gone.success) << gone.error.value_or("");
  EXPECT_EQ(gone.message, "Benutzerkonto erfolgreich gelöscht.");
  EXPECT_FALSE(server->hasAccount(kUser));
  EXPECT_EQ(signInElsewhere(kUser, kPassword).error, kWrongLogin);
}

TEST_P(ProxyContractTest, AnOutdatedBuildIsToldToUpdate) {
  ASSERT_NO_FATAL_FAILURE(registerOwner());
  server->requireClientBuild(177);
  // A new service is made from the same storage, database and globals after the server's
  // requirement changes.
  service = std::make_unique<ApiService>(storage, dir.database(), globals(), dir.core());
  const Result r = run(service->getAutoProfile(profile->id));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.errorCode, "VERSION_UPDATE_REQUIRED");
  EXPECT_THAT(r.error.value_or(""), HasSubstr("Build 177"));
  EXPECT_THAT(globals().autoProfiles.front()->logging.verbindungen,
              ::testing::Contains(EndsWith(" VERSION_UPDATE_REQUIRED")));
  // No GET on the profile path was answered, so the refusal came before any profile request got an
  // answer.
  EXPECT_EQ(server->answered("GET", "/api/autoprofile/"), 0u);

  // A minimum equal to the client's own build is accepted.
  server->requireClientBuild(176);
  EXPECT_TRUE(run(service->loginUser(kUser, kPassword)).success) << "its own build is enough";
}

// proxyKindName gives the instances readable names in test output.
INSTANTIATE_TEST_SUITE_P(BothServers, ProxyContractTest,
                         ::testing::Values(ProxyKind::Simulated, ProxyKind::OwnServer),
                         testing::proxyKindName);

}  // namespace
}  // namespace voltaro
