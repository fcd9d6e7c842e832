// How voltaro-server is reached: sign-ins throttled per account and per address (also behind a
// trusted reverse proxy), and HTTPS with a certificate made for the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "tests/server/server_client.h"
#include "tests/server/server_process.h"

namespace voltaro {
namespace {

using testing::Device;
using ::testing::HasSubstr;
using testing::signIn;

// The refusal text once a limit is reached. The tests compare both the client's error and the raw
// 429 body against it, so a change to the server's wording has to be made here as well.
constexpr const char* kTooMany =
    "Zu viele fehlgeschlagene Anmeldeversuche. Bitte versuche es in 15 Minuten erneut.";
// The answer to each failed sign-in below the limit. The tests expect exactly this text for every
// failure that counts toward a limit.
constexpr const char* kWrongPassword = "Benutzername oder Passwort falsch.";

// Builds the JSON body of POST /api/login by hand, so that raw httplib requests can read status
// codes and headers directly.
std::string loginBody(const std::string& name, const std::string& password) {
  return Json{{"username", name}, {"password", password}}.dump();
}

class ServerThrottleTest : public ::testing::Test {
 protected:
  // Puts the process-wide service settings back to their defaults, so that no earlier test's
  // settings carry over into this test's devices.
  void SetUp() override { installServiceSettings(ServiceSettings::defaults()); }

  // ASSERT_TRUE here leaves only this helper, not the calling test. A failed registration
  // therefore shows this account's name and then causes later failures.
  void registerAccount(const testing::ServerProcess& server, const std::string& name) {
    Device device(server.baseUrl());
    ASSERT_TRUE(blockOn(device.api.registerDaciaUser(signIn(name, "Geheim-1"))).success) << name;
  }
};

TEST_F(ServerThrottleTest, TheAccountsAndTheAddresssLimitsRefuseFurtherSignIns) {
  testing::ServerProcess server({"--max-login-failures", "2", "--max-address-failures", "3"});
  registerAccount(server, "owner@example.com");
  registerAccount(server, "other@example.com");
  Device device(server.baseUrl());
  // Both wrong passwords still get kWrongPassword. A limit of 2 refuses only the attempts after
  // the second failure.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(blockOn(device.api.loginUser("owner@example.com", "falsch")).error, kWrongPassword);
  }
  // The account's limit: even its right password is refused now, the other account's is not.
  const Result refused = blockOn(device.api.loginUser("owner@example.com", "Geheim-1"));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.error, kTooMany);
  // Accounts keep separate counts, and the address has only 2 failures so far, below its limit of
  // 3.
  EXPECT_TRUE(blockOn(device.api.loginUser("other@example.com", "Geheim-1")).success);

  // A third failure from this address, for another account: the address's limit.
  EXPECT_EQ(blockOn(device.api.loginUser("other@example.com", "falsch")).error, kWrongPassword);
  // Raw httplib reads the status code and the Retry-After header directly, bypassing the program's
  // client.
  httplib::Client http("127.0.0.1", server.port());
  const auto answer =
      http.Post("/api/login", loginBody("other@example.com", "Geheim-1"), "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 429);
  EXPECT_THAT(answer->body, HasSubstr(kTooMany));
  // atoi gives 0 for a missing or non-numeric header, so the check below also fails when the
  // header is absent. The 900 seconds are the fifteen minutes the message names.
  const int retryAfter = std::atoi(answer->get_header_value("Retry-After").c_str());
  EXPECT_GT(retryAfter, 0);
  EXPECT_LE(retryAfter, 900);
}

// A wrong old password in a password change counts on the same per-account limit as sign-ins.
// Trace: two wrong guesses reach 2, then the right old password and a fresh login are both
// refused.
TEST_F(ServerThrottleTest, GuessingTheOldPasswordOfAPasswordChangeIsThrottledToo) {
  testing::ServerProcess server({"--max-login-failures", "2"});
  registerAccount(server, "owner@example.com");
  Device device(server.baseUrl());
  // The device signs in first because changePassword acts for the signed-in account.
  ASSERT_TRUE(blockOn(device.api.loginUser("owner@example.com", "Geheim-1")).success);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(blockOn(device.api.changePassword("Neu-2", "geraten")).error,
              "Das alte Passwort ist falsch.");
  }
  EXPECT_EQ(blockOn(device.api.changePassword("Neu-2", "Geheim-1")).error, kTooMany);
  EXPECT_EQ(blockOn(device.api.loginUser("owner@example.com", "Geheim-1")).error, kTooMany);
}

// Both servers have an address limit of 2, and the test connects from 127.0.0.1. behindProxy
// trusts that peer and counts the X-Forwarded-For address. direct counts the peer itself.
TEST_F(ServerThrottleTest, ATrustedProxysForwardedAddressIsCountedAndNoOtherPeers) {
  testing::ServerProcess behindProxy(
      {"--max-address-failures", "2", "--trusted-proxy", "127.0.0.1"});
  testing::ServerProcess direct({"--max-address-failures", "2"});
  // Sends one wrong-password login with the given X-Forwarded-For. -1 stands for no answer, which
  // no expectation here accepts.
  const auto statusFrom = [](const testing::ServerProcess& server, const std::string& forwarded,
                             const std::string& name) {
    httplib::Client http("127.0.0.1", server.port());
    const auto answer = http.Post("/api/login", {{"X-Forwarded-For", forwarded}},
                                  loginBody(name, "falsch"), "application/json");
    return answer ? answer->status : -1;
  };
  // A new account name for each attempt keeps every account at one failure, so the 429 on the
  // third try can only come from the address count.
  for (const testing::ServerProcess* server : {&behindProxy, &direct}) {
    EXPECT_EQ(statusFrom(*server, "198.51.100.7", "a@example.com"), 401);
    EXPECT_EQ(statusFrom(*server, "198.51.100.7", "b@example.com"), 401);
    EXPECT_EQ(statusFrom(*server, "198.51.100.7", "c@example.com"), 429);
  }
  // Behind the proxy another client has its own count; sent directly, the header changes nothing.
  EXPECT_EQ(statusFrom(behindProxy, "198.51.100.8", "c@example.com"), 401);
  EXPECT_EQ(statusFrom(direct, "198.51.100.8", "c@example.com"), 429);
}

// A self-signed certificate for 127.0.0.1, made by the openssl program.
struct TestCertificate {
  // The paths are wrapped in single quotes for the shell. folder, certificate and key are already
  // set by their member initializers when this body runs.
  TestCertificate() {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + certificate + "' 2>/dev/null";
    // stderr is discarded, so an openssl failure shows only as made == false, which each test
    // asserts before using the files.
    made = std::system(command.c_str()) == 0;
  }
  // Declared before certificate and key because their initializers call folder.filePath, and
  // members are initialized in declaration order. The directory and both files are removed when
  // the TestCertificate is destroyed.
  QTemporaryDir folder;
  std::string certificate = folder.filePath("cert.pem").toStdString();
  std::string key = folder.filePath("key.pem").toStdString();
  bool made = false;
};

// The program's client trusts the test's certificate as it would a real authority's.
void trustInThisProcess(const std::string& certificate) {
  // Copies Qt's process-wide default TLS configuration, adds the PEM file as an authority and sets
  // the copy back. This affects every later connection in this test process.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.addCaCertificates(QString::fromStdString(certificate));
  QSslConfiguration::setDefaultConfiguration(tls);
}

TEST(ServerTlsTest, TheClientSignsInAndUploadsOverHttps) {
  installServiceSettings(ServiceSettings::defaults());
  const TestCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  testing::ServerProcess server(
      {"--tls-cert", certificate.certificate, "--tls-key", certificate.key});
  // "(HTTPS)" in the log shows that the TLS flags took effect.
  EXPECT_THAT(server.log(), HasSubstr("(HTTPS)"));
  // Must run before the device's first request, which is the registration below.
  trustInThisProcess(certificate.certificate);

  Device device(server.baseUrl());
  ASSERT_THAT(server.baseUrl(), ::testing::StartsWith("https://"));
  const Result registered =
      blockOn(device.api.registerDaciaUser(signIn("owner@example.com", "Geheim-1")));
  ASSERT_TRUE(registered.success) << registered.error.value_or("");
  ASSERT_TRUE(blockOn(device.api.loginUser("owner@example.com", "Geheim-1")).success);
  ASSERT_TRUE(
      blockOn(device.api.putAutoProfile(testing::carProfile("VF1TLS00000000001", 80))).success);
  // A round trip over TLS: the limit of 80 that was uploaded comes back.
  EXPECT_EQ(blockOn(device.api.getAutoProfile("VF1TLS00000000001")).profile->config.ladebegrenzung,
            80);

  // Plain HTTP is not answered on the HTTPS port.
  httplib::Client plain("127.0.0.1", server.port());
  const auto answer =
      plain.Post("/api/login", loginBody("owner@example.com", "Geheim-1"), "application/json");
  // Passes either when there is no answer at all or when the status is anything but 200.
  EXPECT_TRUE(!answer || answer->status != 200);
}

TEST(ServerTlsTest, AnUnreadableCertificateStopsTheStart) {
  const TestCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  // A path in the temporary folder that was never written. The key is real, so only the
  // certificate is unreadable.
  const std::string missing = certificate.folder.filePath("missing.pem").toStdString();
  try {
    // The test expects starting to throw runtime_error naming the certificate path. Reaching the
    // next line means the server came up without it.
    testing::ServerProcess server({"--tls-cert", missing, "--tls-key", certificate.key});
    ADD_FAILURE() << "the server started without its certificate";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("TLS certificate " + missing));
  }
}

}  // namespace
}  // namespace voltaro
