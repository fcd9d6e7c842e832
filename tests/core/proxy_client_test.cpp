// The proxy server client against the simulated proxy server on 127.0.0.1, on a manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/globals.h"
#include "core/proxy/api_endpoints.h"
#include "core/proxy/api_service.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/http.h"
#include "core/support/settings.h"
#include "sim/in_memory_secure_storage.h"
#include "sim/proxy_server.h"
#include "tests/support/proxy_client_globals.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Account the simulated server is given in SetUp and the client logs in with.
constexpr const char* kUser = "owner@example.com";
constexpr const char* kPassword = "Geheim-1";
// Sent as the x-client-build header and compared by the server against its minimum build.
constexpr const char* kBuild = "176";
// Prefix of every result whose exchange or answer could not be read; the detail follows it.
constexpr const char* kCommunicationError = "Fehler bei der Kommunikation mit dem Server: ";
// Text of a call made while the service holds no usable login.
constexpr const char* kNotLoggedIn = "Nicht angemeldet. Kein Token vorhanden.";

// Setup order matters. The manual clock is installed before anything reads the time, and the
// server and its account exist before the globals point at its address. The service is built on
// the in-memory secure store, the temp database and the globals. TearDown undoes this in reverse:
// service before server, then default settings and no installed clock, so later tests start clean.
class ProxyClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock::install(clock_);
    installServiceSettings(ServiceSettings::defaults());
    server = std::make_unique<sim::ProxyServer>();
    server->addAccount(kUser, kPassword);

    profile = testing::installProxyClientGlobals(server->baseUrl(), kUser, kPassword, kBuild);
    service = std::make_unique<ApiService>(storage, dir.database(), globals(), dir.core());
  }
  void TearDown() override {
    service.reset();
    server.reset();
    installServiceSettings(ServiceSettings::defaults());
    clock::install(nullptr);
  }

  // Every service call is a coroutine, and blockOn runs it to its end.
  static Result run(QCoro::Task<Result> task) { return blockOn(std::move(task)); }

  // The method must match exactly, but the path only as a substring. "/api/autoprofile/" therefore
  // catches every profile read, whatever the id.
  std::vector<sim::LoggedRequest> requestsTo(const std::string& method,
                                             const std::string& pathPart) const {
    std::vector<sim::LoggedRequest> out;
    for (const auto& r : server->requests()) {
      if (r.method == method && r.target.find(pathPart) != std::string::npos) out.push_back(r);
    }
    return out;
  }
  // Counts logins sent, which shows whether a call reused the login it already had.
  size_t logins() const { return requestsTo("POST", "/api/login").size(); }
  // The token as kept in the secure store under kJwtTokenKey; nullopt when nothing is stored.
  std::optional<std::string> storedToken() {
    const auto it = storage.entries().find(std::string(kJwtTokenKey));
    return it == storage.entries().end() ? std::nullopt : std::optional(it->second);
  }

  // Time moves only through advanceSeconds, so the login lifetime can be hit to the second.
  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(DateTime::fromLocal(2026, 3, 10, 9, 0));
  testing::TempDataDir dir;
  InMemorySecureStorage storage;
  std::unique_ptr<sim::ProxyServer> server;
  std::shared_ptr<AutoProfile> profile;
  std::unique_ptr<ApiService> service;
};

// With the placeholder address set, every operation returns the same failure text, including login
// and registration. No Api object is created, and the server sees no request at all.
TEST_F(ProxyClientTest, PlaceholderAddressAnswersWithoutSendingAnything) {
  globals().proxyServerGlobalConfig->dbAdresse = serviceSettings().proxyPlaceholderAddress;
  const AutoProfile p = *profile;
  const BenachrichtigungConfig config = BenachrichtigungConfig::create();
  DaciaAnmeldedaten anmeldedaten = DaciaAnmeldedaten::create();
  anmeldedaten.daciaName = "new@example.com";
  anmeldedaten.daciaPasswort = "pw";
  const std::vector<std::pair<const char*, std::function<QCoro::Task<Result>(ApiService&)>>>
      operations = {
          {"getAutoProfile", [&](ApiService& s) { return s.getAutoProfile(p.id); }},
          {"putAutoProfile", [&](ApiService& s) { return s.putAutoProfile(p); }},
          {"updateClientToProxyAutoInfos",
           [&](ApiService& s) { return s.updateClientToProxyAutoInfos(p.id, p.autoInfos); }},
          {"updateClientToProxyConfig",
           [&](ApiService& s) { return s.updateClientToProxyConfig(p.id, p.clientToProxy()); }},
          {"updateBenachrichtigungConfig",
           [&](ApiService& s) { return s.updateBenachrichtigungConfig(config); }},
          {"resetBenachrichtigungConfig",
           [&](ApiService& s) { return s.resetBenachrichtigungConfig(config); }},
          {"getUserIds", [](ApiService& s) { return s.getUserIds(); }},
          {"deleteAuto", [&](ApiService& s) { return s.deleteAuto(p.id); }},
          {"updateApiKey", [](ApiService& s) { return s.updateApiKey("key"); }},
          {"changePassword", [](ApiService& s) { return s.changePassword("neu", "alt"); }},
          {"deleteUser", [](ApiService& s) { return s.deleteUser(); }},
          {"loginUser", [](ApiService& s) { return s.loginUser(kUser, kPassword); }},
          // Without a client there is nothing to register with either.
          {"registerDaciaUser", [&](ApiService& s) { return s.registerDaciaUser(anmeldedaten); }},
      };
  // The service is reused across operations, so a failure in one cannot be hidden by the set-up of
  // the next.
  for (const auto& [name, operation] : operations) {
    const Result r = run(operation(*service));
    EXPECT_FALSE(r.success) << name;
    EXPECT_EQ(r.message, "Proxy oder Standard-URL") << name;
    EXPECT_EQ(service->api(), nullptr) << name;
  }
  EXPECT_TRUE(server->requests().empty());
}

// Each case builds a new service, so its put logs in afresh; the login time equal to now shows
// that. The time is recorded both in the globals and in the database. A read up to 720 s later
// reuses that login, and from 721 s on it logs in again. The count includes the put's own login,
// so 1 means reused and 2 means renewed.
TEST_F(ProxyClientTest, LoginIsReusedFor720Seconds) {
  struct Case {
    int secondsLater;
    size_t logins;
  };
  for (const Case c : {Case{300, 1}, Case{720, 1}, Case{721, 2}, Case{13 * 60, 2}}) {
    SCOPED_TRACE(c.secondsLater);
    service = std::make_unique<ApiService>(storage, dir.database(), globals(), dir.core());
    server->clearRequests();
    ASSERT_TRUE(run(service->putAutoProfile(*profile)).success);
    EXPECT_EQ(globals().lokaleDaten->tokenTime, clock::now());
    const auto saved = blockOn(dir.database().loadLokaleDaten());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->tokenTime, clock::now()) << "the login time is saved";

    // 720 is still inside the lifetime and 721 is the first second outside it.
    clock_->advanceSeconds(c.secondsLater);
    const Result r = run(service->getAutoProfile(profile->id));
    ASSERT_TRUE(r.success) << r.error.value_or("");
    EXPECT_EQ(logins(), c.logins);
    EXPECT_EQ(requestsTo("GET", "/api/autoprofile/").size(), 1u);
  }
}

// Deleting the account logs in anew even though the last login is only 10 s old and well within
// its lifetime. On success the token is gone from memory and the secure store is left empty.
TEST_F(ProxyClientTest, DeleteUserLogsInAnewEvenAfterTenSeconds) {
  ASSERT_TRUE(run(service->getUserIds()).success);
  clock_->advanceSeconds(10);
  const Result r = run(service->deleteUser());
  ASSERT_TRUE(r.success) << r.error.value_or("");
  EXPECT_EQ(r.message, "Benutzerkonto erfolgreich gelöscht.");
  EXPECT_EQ(logins(), 2u);
  EXPECT_FALSE(server->account(kUser).has_value());
  EXPECT_FALSE(service->api()->token.has_value());
  EXPECT_TRUE(storage.entries().empty());
}

// A server error comes back as a result with a fixed text. The account and the stored token both
// remain, so the owner stays logged in.
TEST_F(ProxyClientTest, DeleteUserFailuresKeepTheLogin) {
  server->setFault(sim::ProxyRoute::DeleteUser, sim::Fault::httpStatus(500));
  const Result refused = run(service->deleteUser());
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.error, "Fehler beim Löschen des Benutzerkontos");
  EXPECT_TRUE(server->account(kUser).has_value());
  EXPECT_TRUE(storedToken().has_value());

  // A transfer that never completes is no answer: it reaches the caller.
  server->setFault(sim::ProxyRoute::DeleteUser, sim::Fault::stall());
  // A 1 s timeout keeps the stalled transfer from holding the test for the default time.
  ServiceSettings shortTimeout = ServiceSettings::defaults();
  shortTimeout.httpTimeoutSeconds = 1;
  installServiceSettings(shortTimeout);
  EXPECT_THROW(run(service->deleteUser()), http::TransportError);
  EXPECT_TRUE(storedToken().has_value());
}

// The server demands build 177 and the client sends 176. The result carries the error code and a
// text naming the required build. The first car's connection log gets one line ending in that text
// and one ending in the code. The profile read itself is never sent.
TEST_F(ProxyClientTest, OutdatedBuildGetsVersionUpdateRequiredAndTwoLogLines) {
  server->setMinClientBuild(177);
  const Result r = run(service->getAutoProfile(profile->id));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.errorCode, "VERSION_UPDATE_REQUIRED");
  ASSERT_TRUE(r.error.has_value());
  EXPECT_THAT(*r.error, HasSubstr("Build 177"));
  const auto& log = globals().autoProfiles.front()->logging.verbindungen;
  ASSERT_GE(log.size(), 2u);
  EXPECT_THAT(log[1], EndsWith(" VERSION_UPDATE_REQUIRED"));
  EXPECT_THAT(log[0], EndsWith(" " + *r.error));
  EXPECT_TRUE(requestsTo("GET", "/api/autoprofile/").empty());

  // Its own build is enough; the header is compared as a number.
  server->setMinClientBuild(176);
  EXPECT_TRUE(run(service->loginUser(kUser, kPassword)).success);
  // "99" is compared as a number and so counts as older than 100. Compared as text, "99" would
  // sort after "100" and pass.
  globals().appBuildNumber = "99";
  server->setMinClientBuild(100);
  EXPECT_EQ(run(service->loginUser(kUser, kPassword)).errorCode, "VERSION_UPDATE_REQUIRED");
}

// A put on a fresh service sends login, put and read: three requests. Every request carries the
// build and Accept headers. Only requests with a body declare the utf-8 charset. Only the login
// goes without the Bearer token.
TEST_F(ProxyClientTest, RequestsCarryBuildContentTypeAndBearerToken) {
  const Result login = run(service->putAutoProfile(*profile));
  ASSERT_TRUE(login.success);
  ASSERT_TRUE(run(service->getAutoProfile(profile->id)).success);
  const auto requests = server->requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string bearer = "Bearer " + *service->api()->token;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.method + " " + r.target);
    EXPECT_EQ(r.header("x-client-build"), kBuild);
    EXPECT_EQ(r.header("Accept"), "application/json");
    const bool withBody = r.method != "GET";
    EXPECT_EQ(r.header("Content-Type"),
              withBody ? "application/json; charset=utf-8" : "application/json");
    EXPECT_EQ(r.header("Authorization"), r.target == "/api/login" ? "" : bearer);
  }
  // The login body holds exactly the user name and the password under these two keys.
  EXPECT_EQ(Json::parse(requests[0].body), (Json{{"username", kUser}, {"password", kPassword}}));
  EXPECT_EQ(storedToken(), service->api()->token) << "the token is kept in the secure store";
}

// The Api is used directly, without the service, so only its own token handling is under test.
TEST_F(ProxyClientTest, LoginWithoutTokenKeepsThePreviousOne) {
  Api api(server->baseUrl(), kBuild, storage);
  const Result first = blockOn(api.loginUser(kUser, kPassword));
  ASSERT_TRUE(first.success);
  EXPECT_EQ(first.message, "Anmeldung erfolgreich.");
  ASSERT_TRUE(first.token.has_value());

  // For one answer only, the login reply lacks its token.
  server->setFault(sim::ProxyRoute::Login, sim::Fault::missingAttribute("token").times(1));
  const Result second = blockOn(api.loginUser(kUser, kPassword));
  EXPECT_FALSE(second.success);
  EXPECT_EQ(second.error, "Kein Token in der Login-Antwort erhalten.");
  // A failed login keeps the token of the last successful one, both in memory and in the secure
  // store.
  EXPECT_EQ(api.token, first.token);
  EXPECT_EQ(storedToken(), first.token);

  // The server's 401 for a wrong password is given this fixed text, and the old token still
  // survives.
  const Result wrong = blockOn(api.loginUser(kUser, "falsch"));
  EXPECT_FALSE(wrong.success);
  EXPECT_EQ(wrong.error, "Benutzername oder Passwort falsch.");
  EXPECT_EQ(api.token, first.token);
}

// Each case checks either the full text or the communication prefix followed by a detail. The
// detail is searched for only after the prefix, so the prefix text itself can never satisfy it.
TEST_F(ProxyClientTest, FailedProfileReadsGiveTheirTexts) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;   // the whole text, or its start when `detail` is set
    std::string detail;  // part of the exception text after the prefix
  };
  // Nothing was put to the server in this test, so the profile's id is unknown to it.
  const std::vector<Case> cases = {
      {"unknown id", [] {}, "AutoProfil " + profile->id + " nicht gefunden.", ""},
      {"502 with an HTML page",
       [&] { server->setFault(sim::ProxyRoute::GetProfile, sim::Fault::httpStatus(502)); },
       kCommunicationError, "parse_error"},
      {"200 that is not JSON",
       [&] { server->setFault(sim::ProxyRoute::GetProfile, sim::Fault::notJson()); },
       kCommunicationError, "parse_error"},
      {"200 that is no profile",
       [&] {
         // Valid JSON with only an id: the answer parses, but reading it as a profile fails on the
         // missing autoInfos.
         server->putProfile(kUser, Json{{"id", profile->id}});
       },
       kCommunicationError, "autoInfos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults are cleared before each case so that only its own arrangement is in effect.
    server->clearFaults();
    c.arrange();
    const Result r = run(service->getAutoProfile(profile->id));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.profile, nullptr);
    ASSERT_TRUE(r.error.has_value());
    if (c.detail.empty()) {
      EXPECT_EQ(*r.error, c.error);
    } else {
      EXPECT_THAT(*r.error, StartsWith(c.error));
      EXPECT_THAT(r.error->substr(c.error.size()), HasSubstr(c.detail));
    }
  }

  // For this call a refused connection comes back as a result with the prefix, not as an
  // exception.
  server->refuseConnections();
  const Result refused = run(service->getAutoProfile(profile->id));
  EXPECT_THAT(refused.error.value_or(""), StartsWith(kCommunicationError));
  server->acceptConnections();
}

// Both calls accept an answer without a body. The key upload sends only the key under "apiKey".
// Deleting the car removes it on the server and clears the token. It also clears every entry in
// the secure store, including the unrelated one added here.
TEST_F(ProxyClientTest, ApiKeyAndDeleteAutoAcceptAnEmptyAnswer) {
  const Result key = run(service->updateApiKey("A1b2C3"));
  ASSERT_TRUE(key.success) << key.error.value_or("");
  EXPECT_EQ(key.message, "API-Key erfolgreich übertragen.");
  EXPECT_EQ(server->account(kUser)->apiKey, "A1b2C3");
  EXPECT_EQ(Json::parse(requestsTo("PATCH", "/api/user/apikey").at(0).body),
            (Json{{"apiKey", "A1b2C3"}}));

  ASSERT_TRUE(run(service->putAutoProfile(*profile)).success);
  storage.entries()["other"] = "value";
  const Result deleted = run(service->deleteAuto(profile->id));
  ASSERT_TRUE(deleted.success) << deleted.error.value_or("");
  EXPECT_EQ(deleted.message, "Auto erfolgreich gelöscht.");
  EXPECT_TRUE(server->profileIds(kUser).empty());
  EXPECT_FALSE(service->api()->token.has_value());
  EXPECT_TRUE(storage.entries().empty());

  // Logged out until the next fresh login.
  const Result after = run(service->getUserIds());
  EXPECT_EQ(after.error, kNotLoggedIn);
  EXPECT_EQ(logins(), 1u);
  clock_->advanceSeconds(721);
  const Result later = run(service->getUserIds());
  ASSERT_TRUE(later.success);
  EXPECT_EQ(later.vins, std::vector<std::string>{});
}

// An empty error answer fails with a fixed text for each of 401, 500 and 503. Each fault is used
// up by one answer, so the final upload succeeds.
TEST_F(ProxyClientTest, ApiKeyUpdateSucceedsOnlyWithA2xxStatus) {
  ASSERT_TRUE(run(service->getUserIds()).success);
  for (const int status : {401, 500, 503}) {
    server->setFault(sim::ProxyRoute::ApiKey, sim::Fault::emptyError(status).times(1));
    const Result r = run(service->updateApiKey("A1b2C3"));
    EXPECT_FALSE(r.success) << status;
    EXPECT_EQ(r.error, "API-Key-Update fehlgeschlagen") << status;
  }
  EXPECT_TRUE(run(service->updateApiKey("A1b2C3")).success);
}

// Going to the placeholder and back to the real address 60 s later forces a second login. The
// first one is still inside its 720 s lifetime.
TEST_F(ProxyClientTest, PlaceholderAndBackWithinTheLoginsLifetimeLogsInAgain) {
  ASSERT_TRUE(run(service->getUserIds()).success);
  auto& address = globals().proxyServerGlobalConfig->dbAdresse;
  address = serviceSettings().proxyPlaceholderAddress;
  EXPECT_FALSE(run(service->getUserIds()).success);
  address = server->baseUrl();
  clock_->advanceSeconds(60);
  const Result r = run(service->getUserIds());
  EXPECT_TRUE(r.success) << r.error.value_or("");
  EXPECT_EQ(logins(), 2u);
}

// A redirect and a reply cut after its headers both fail with the communication prefix, and
// neither is reported as a parse error.
TEST_F(ProxyClientTest, BrokenExchangesAndRedirectsAreCommunicationErrors) {
  ASSERT_TRUE(run(service->getUserIds()).success);
  const sim::Fault faults[] = {sim::Fault::redirect(), sim::Fault::cutAfterHeaders()};
  for (const sim::Fault& fault : faults) {
    server->clearRequests();
    server->setFault(sim::ProxyRoute::GetProfile, fault);
    const Result r = run(service->getAutoProfile(profile->id));
    EXPECT_THAT(r.error.value_or(""), StartsWith(kCommunicationError));
    EXPECT_THAT(r.error.value_or(""), Not(HasSubstr("parse")));
    server->clearFaults();
  }
  // The redirect points back here under another origin: a followed one would arrive with the
  // Authorization header.
  server->setFault(sim::ProxyRoute::GetProfile, sim::Fault::redirect());
  run(service->getAutoProfile(profile->id));
  for (const auto& r : server->requests()) {
    EXPECT_THAT(r.header("Host"), Not(StartsWith("localhost"))) << r.target;
  }
}

// The proxy copy of the profile gets a statistik value that only it carries, and the local profile
// gets a log line that only it carries. The refresh makes exactly one profile read. It merges into
// the same shared object, which stays both in the car list and as the shown car. The proxy's value
// is taken over and the local log line is kept.
TEST_F(ProxyClientTest, HomeScreenRefreshKeepsOneObjectPerCarAndItsLocalLog) {
  profile->config.proxyBenutzen = true;
  profile->config.daciaKontaktMode = DaciaKontaktMode::Aus;  // the car itself is not asked
  globals().anzeigeAutoProfile = profile;
  ASSERT_TRUE(run(service->putAutoProfile(*profile)).success);
  profile->logging.insertClientConnectionLog("nur auf diesem Gerät");
  // The proxy server's own figures, which only its copy carries.
  Json copy = *server->profile(kUser, profile->id);
  copy["statistik"]["kwPreis"] = 0.42;
  server->putProfile(kUser, copy);

  AutoProfileRepository repository(globals(), dir.database(), *service);
  const Result refreshed = run(repository.holeClientAutoDatenSpeicher(profile));
  ASSERT_EQ(requestsTo("GET", "/api/autoprofile/").size(), 1u)
      << refreshed.error.value_or("") << refreshed.message.value_or("");
  EXPECT_EQ(globals().autoProfiles.front(), profile);
  EXPECT_EQ(globals().anzeigeAutoProfile, profile);
  EXPECT_EQ(profile->statistik.kwPreis, 0.42) << "the proxy's profile was taken";
  EXPECT_THAT(profile->logging.verbindungen, ::testing::Contains(EndsWith("nur auf diesem Gerät")));
}

// What the server reads: the car id percent-encoded in the path, the passwords under their names.
// (What the server makes of them is checked against both servers in the server tests.)
TEST_F(ProxyClientTest, CarIdsAndPasswordsAreSentAsTheServerReadsThem) {
  // A space, a slash and a non-ASCII letter: each is percent-encoded, the letter byte by byte in
  // UTF-8, so the slash cannot split the path.
  profile->id = "VF1 X/ä";
  ASSERT_TRUE(run(service->putAutoProfile(*profile)).success);
  EXPECT_EQ(requestsTo("PUT", "/full").at(0).target, "/api/autoprofile/VF1%20X%2F%C3%A4/full");

  // changePassword takes the new password first and the old one second. The body names them.
  ASSERT_TRUE(run(service->changePassword("Neu-2", kPassword)).success);
  const auto sent = requestsTo("PUT", "/api/auth/password");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Json::parse(sent[0].body),
            (Json{{"oldPassword", kPassword}, {"newPassword", "Neu-2"}}));
}

// The path is appended to the whole address, including its own path, and is not resolved against
// the host. The server's 404 is reported with method and full path, and no second request follows.
TEST_F(ProxyClientTest, PathsAreAppendedToTheAddressAsItStands) {
  globals().proxyServerGlobalConfig->dbAdresse = server->baseUrl() + "/proxy";
  const Result r = run(service->getUserIds());
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.error, "Nicht gefunden: POST /proxy/api/login");
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(server->requests()[0].target, "/proxy/api/login");
}

// The globals' stored account is set to the car login that is about to be registered. The first
// call logs in with it, registers without an Authorization header using the login data as JSON,
// and then logs in as the new account. The second call makes one login before its registration and
// none after the refusal.
TEST_F(ProxyClientTest, RegistrationLogsInWithTheCarLoginAndRefusesASecond) {
  DaciaAnmeldedaten anmeldedaten = DaciaAnmeldedaten::create();
  anmeldedaten.daciaName = "new@example.com";
  anmeldedaten.daciaPasswort = "Auto-Passwort";
  anmeldedaten.vin = "VF1NEW";
  globals().proxyServerGlobalConfig->dbUserName = anmeldedaten.daciaName;
  globals().proxyServerGlobalConfig->dbPasswort = anmeldedaten.daciaPasswort;

  const Result r = run(service->registerDaciaUser(anmeldedaten));
  ASSERT_TRUE(r.success) << r.error.value_or("");
  ASSERT_TRUE(r.token.has_value());
  EXPECT_EQ(service->api()->token, r.token);
  EXPECT_EQ(logins(), 2u) << "the stored account first, then the registered one";
  const auto registered = requestsTo("POST", "/api/autoregister");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].header("Authorization"), "");
  EXPECT_EQ(registered[0].body, jsonText(anmeldedaten.toJson()));
  EXPECT_TRUE(server->passwordMatches("new@example.com", "Auto-Passwort"));
  EXPECT_EQ(server->account("new@example.com")->registration.at("vin"), "VF1NEW");

  const Result again = run(service->registerDaciaUser(anmeldedaten));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.error, "Benutzer existiert bereits.");
  EXPECT_EQ(logins(), 3u) << "only the initial login; none after a refused registration";
}

// A result in one line: "ok: message" or "failed: error", with its extras.
std::string describe(const Result& r) {
  std::string out =
      r.success ? "ok: " + r.message.value_or("-") : "failed: " + r.error.value_or("-");
  if (r.errorCode) out += " [" + *r.errorCode + "]";
  if (r.token) out += " token " + *r.token;
  if (r.vins) {
    out += " vins";
    for (const auto& vin : *r.vins) out += " " + vin;
  }
  return out;
}

// readAnswer turns a status and body into the result for one endpoint. Only a 200 counts as a
// saved profile; 201 fails. A login token may be a number and is then printed as its text. A null
// or missing error falls back to the endpoint's default, except for the password change, which has
// none. An error that is an object is kept as its JSON text. Only the profile read turns a 426
// into VERSION_UPDATE_REQUIRED.
TEST(ProxyAnswerTest, RecordedAnswersReadAsTheirResults) {
  namespace e = endpoints;
  struct Case {
    const ProxyEndpoint& endpoint;
    int status;
    const char* body;
    const char* expected;
  };
  const Case cases[] = {
      {e::kLogin, 200, R"({"message":"Login erfolgreich","token":"eyJ.a.b"})",
       "ok: Login erfolgreich token eyJ.a.b"},
      {e::kLogin, 200, R"({"message":"Login erfolgreich"})",
       "failed: Kein Token in der Login-Antwort erhalten."},
      {e::kLogin, 200, R"({"token":12})", "ok: - token 12"},
      {e::kLogin, 401, R"({"error":"Ungültige Anmeldedaten"})", "failed: Ungültige Anmeldedaten"},
      {e::kLogin, 401, R"({"error":null})", "failed: Anmeldung fehlgeschlagen"},
      {e::kGetAutoProfile, 426, R"({"error":"Bitte App aktualisieren"})",
       "failed: Bitte App aktualisieren [VERSION_UPDATE_REQUIRED]"},
      {e::kGetAutoProfile, 426, R"({})", "failed: - [VERSION_UPDATE_REQUIRED]"},
      {e::kGetAutoProfile, 404, R"({"message":"nicht gefunden"})",
       "failed: Fehler beim Abrufen des AutoProfiles"},
      {e::kPutAutoProfile, 200, R"({})", "ok: AutoProfile erfolgreich gespeichert"},
      {e::kPutAutoProfile, 201, R"({"message":"angelegt"})",
       "failed: Fehler beim Speichern des AutoProfiles"},
      {e::kPatchConfig, 403, R"({"error":{"code":7}})", R"(failed: {"code":7})"},
      {e::kSyncNotificationToken, 200, R"({"message":"Token gespeichert"})",
       "ok: Token gespeichert"},
      {e::kGetUserIds, 200, R"({"ownedIDs":["VF1A","VF1B"]})", "ok: - vins VF1A VF1B"},
      {e::kGetUserIds, 200, R"({"ownedIDs":[]})", "ok: - vins"},
      // Deleting a car knows no outdated build: a 426 is just a failure.
      {e::kDeleteAuto, 426, R"({"error":"Update nötig"})", "failed: Update nötig"},
      {e::kDeleteAuto, 204, "", "ok: Auto erfolgreich gelöscht."},
      {e::kDeleteAuto, 404, "", "failed: Fehler beim Löschen des Autos"},
      {e::kDeleteUser, 204, "", "ok: Benutzerkonto erfolgreich gelöscht."},
      {e::kDeleteUser, 426, "", "failed: Fehler beim Löschen des Benutzerkontos"},
      // An empty answer to the key upload counts as success with a 2xx status only.
      {e::kUpdateApiKey, 204, "", "ok: API-Key erfolgreich übertragen."},
      {e::kUpdateApiKey, 500, "", "failed: API-Key-Update fehlgeschlagen"},
      {e::kUpdateApiKey, 200, R"({"message":"Key gespeichert"})", "ok: Key gespeichert"},
      {e::kUpdateApiKey, 400, R"({})", "failed: API-Key-Update fehlgeschlagen"},
      {e::kChangePassword, 400, R"({"error":"Altes Passwort falsch"})",
       "failed: Altes Passwort falsch"},
      {e::kChangePassword, 400, R"({})", "failed: -"},
      {e::kRegisterDaciaUser, 409, R"({})", "failed: Registrierung fehlgeschlagen"},
  };
  // The trace names path, status and body, so a failing row can be found without counting.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.endpoint.path) + " " + std::to_string(c.status) + " " + c.body);
    EXPECT_EQ(describe(readAnswer(c.endpoint.answer, c.status, c.body)), c.expected);
  }
}

// Answers that cannot be read as the endpoint expects throw instead of yielding a result. This
// covers HTML, an empty body, JSON cut short, the ids under another key, and ids that are not a
// list. A 426 whose body is not JSON throws as well.
TEST(ProxyAnswerTest, UnreadableAnswersThrowForTheCallerToReport) {
  namespace e = endpoints;
  const std::pair<const ProxyEndpoint&, const char*> unreadable[] = {
      {e::kGetAutoProfile, "<html><h1>502 Bad Gateway</h1></html>"},
      {e::kGetAutoProfile, ""},  // only deleting a car accepts an empty answer
      {e::kLogin, "{\"token\":"},
      {e::kGetUserIds, R"({"ids":["VF1A"]})"},
      {e::kGetUserIds, R"({"ownedIDs":"VF1A"})"},
  };
  for (const auto& [endpoint, body] : unreadable) {
    EXPECT_ANY_THROW(readAnswer(endpoint.answer, 200, body)) << endpoint.path << " " << body;
  }
  EXPECT_ANY_THROW(readAnswer(e::kPutAutoProfile.answer, 426, "Upgrade Required"));
}

// answerText returns the body as UTF-8. JSON types, +json included, are read as UTF-8 even without
// a charset. Other types and a missing type are read as ISO-8859-1 and converted, so one byte can
// become two. The charset name is matched without regard to case and may be quoted.
TEST(ProxyAnswerTest, BodyTextIsDecodedByTheCharsetOfItsContentType) {
  // Status 500, because error answers are decoded the same way. An empty type leaves the headers
  // empty.
  const auto answer = [](const char* contentType, std::string body) {
    http::Response r;
    r.status = 500;
    if (*contentType) r.headers = {{"content-type", contentType}};
    r.body = std::move(body);
    return r;
  };
  EXPECT_EQ(answerText(answer("application/json", "{\"error\":\"K\xC3\xBChl\"}")),
            "{\"error\":\"K\xC3\xBChl\"}");
  EXPECT_EQ(answerText(answer("application/problem+json", "\xC3\xA4")), "\xC3\xA4");
  EXPECT_EQ(answerText(answer("text/html", "Fehler \xE4")), "Fehler \xC3\xA4");
  EXPECT_EQ(answerText(answer("", "\xFC")), "\xC3\xBC") << "no type: ISO-8859-1";
  EXPECT_EQ(answerText(answer("text/plain; Charset=\"UTF-8\"", "\xC3\xB6")), "\xC3\xB6");
  // try/catch rather than EXPECT_THROW, because the thrown message itself is compared.
  try {
    answerText(answer("text/plain; charset=x-klingon", "a"));
    ADD_FAILURE() << "an unknown charset must not be guessed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "unbekannter Zeichensatz x-klingon");
  }
}

}  // namespace
}  // namespace voltaro
