// The program's own proxy client against voltaro-server on 127.0.0.1: accounts, tokens, the
// profiles of each account, size limits and a restart.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "server/token_signer.h"
#include "tests/server/server_client.h"
#include "tests/server/server_process.h"

namespace voltaro {
namespace {

using testing::carProfile;
using testing::Device;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::signIn;

// The first line the server sends back to raw bytes, e.g. "HTTP/1.1 400 Bad Request".
std::string statusLineFor(int port, const std::string& bytes) {
  // Opens a plain TCP connection to the loopback address and writes the bytes as they are,
  // bypassing the client, so malformed requests reach the server.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // A failed connect or a short send leaves the answer empty, and the function then returns an
  // empty string.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) {
    char buffer[512];
    // A single read of at most 512 bytes is taken, as only the first line is wanted.
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) answer.assign(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  // When no CRLF arrived, find gives npos and the whole answer is returned.
  return answer.substr(0, answer.find("\r\n"));
}

std::string serverKey(const std::string& keyFile) {
  std::ifstream in(keyFile, std::ios::binary);
  // Binary mode keeps every byte of the raw key; the test below expects exactly 32 of them.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own server process with a fresh database and temporary folder. server is
// declared before owner, so it is constructed first and baseUrl already holds its port.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override { installServiceSettings(ServiceSettings::defaults()); }

  // A new account, signed in on the device.
  void createAccount(Device& device, const std::string& name, const std::string& password) {
    // Registers, then signs in, so the device holds a token for the calls that follow. An ASSERT
    // here ends only this helper, so the calling test goes on even after a failure.
    const Result registered = blockOn(device.api.registerDaciaUser(signIn(name, password)));
    ASSERT_TRUE(registered.success) << registered.error.value_or("");
    const Result login = blockOn(device.api.loginUser(name, password));
    ASSERT_TRUE(login.success) << login.error.value_or("");
  }

  static constexpr const char* kVin = "VF1SERVER00000001";
  static constexpr const char* kInvalidToken = "Token ungültig oder abgelaufen.";
  testing::ServerProcess server;
  Device owner{server.baseUrl()};
};

TEST_F(ServerTest, ASecondDeviceFetchesTheProfileTheFirstUploaded) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  const Result put = blockOn(owner.api.putAutoProfile(carProfile(kVin, 85)));
  ASSERT_TRUE(put.success) << put.error.value_or("");
  EXPECT_EQ(put.message, "AutoProfil gespeichert.");

  // A second device shares nothing with the first. Finding the VIN and limit 85 there shows the
  // profile is kept by the server.
  Device second(server.baseUrl());
  const Result login = blockOn(second.api.loginUser("owner@example.com", "Geheim-1"));
  ASSERT_TRUE(login.success) << login.error.value_or("");
  EXPECT_EQ(login.message, "Anmeldung erfolgreich.");
  const Result ids = blockOn(second.api.getUserIDs());
  ASSERT_TRUE(ids.success) << ids.error.value_or("");
  EXPECT_THAT(*ids.vins, ElementsAre(kVin));
  const Result fetched = blockOn(second.api.getAutoProfile(kVin));
  ASSERT_TRUE(fetched.success) << fetched.error.value_or("");
  EXPECT_EQ(fetched.profile->config.ladebegrenzung, 85);
}

TEST_F(ServerTest, ATakenUserNameIsRefused) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  Device other(server.baseUrl());
  // A second registration under a taken name, even from another device, must fail.
  const Result again = blockOn(other.api.registerDaciaUser(signIn("owner@example.com", "x")));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.error, "Benutzer existiert bereits.");
  // The refused registration must not replace the stored password, so "x" still fails to sign in.
  EXPECT_FALSE(blockOn(other.api.loginUser("owner@example.com", "x")).success)
      << "the first account's password stays";
}

TEST_F(ServerTest, AnotherAccountCannotReachTheFirstAccountsCar) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  Device stranger(server.baseUrl());
  createAccount(stranger, "stranger@example.com", "Anders-2");

  // To another account the car looks absent: the same not-found message, and no VIN in its list.
  const Result read = blockOn(stranger.api.getAutoProfile(kVin));
  EXPECT_FALSE(read.success);
  EXPECT_EQ(read.error, std::string("AutoProfil ") + kVin + " nicht gefunden.");
  EXPECT_THAT(*blockOn(stranger.api.getUserIDs()).vins, ::testing::IsEmpty());
  // Deleting another account's car fails as well.
  EXPECT_FALSE(blockOn(stranger.api.deleteAuto(kVin)).success);
  // Uploading under the same VIN makes the stranger's own copy, not a change of the owner's.
  ASSERT_TRUE(blockOn(stranger.api.loginUser("stranger@example.com", "Anders-2")).success);
  ASSERT_TRUE(blockOn(stranger.api.putAutoProfile(carProfile(kVin, 50))).success);

  // The owner still reads 85, not the stranger's 50.
  const Result own = blockOn(owner.api.getAutoProfile(kVin));
  ASSERT_TRUE(own.success) << own.error.value_or("");
  EXPECT_EQ(own.profile->config.ladebegrenzung, 85);
}

TEST_F(ServerTest, WrongPasswordsAndUnknownNamesAreRefusedAlike) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  // A password differing only in case, an empty password and an unknown name all get the same
  // message, so a failed login does not reveal whether the name exists.
  for (const auto& [name, password] : {std::pair{"owner@example.com", "geheim-1"},
                                       {"owner@example.com", ""},
                                       {"nobody@example.com", "Geheim-1"}}) {
    Device device(server.baseUrl());
    const Result login = blockOn(device.api.loginUser(name, password));
    EXPECT_FALSE(login.success) << name << " / " << password;
    EXPECT_EQ(login.error, "Benutzername oder Passwort falsch.") << name << " / " << password;
    // No token is kept after a refused login.
    EXPECT_FALSE(device.api.token.has_value());
  }
}

TEST_F(ServerTest, ForgedExpiredAndAlteredTokensAreRefused) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  const std::string genuine = *owner.api.token;
  const std::string key = serverKey(server.keyFile());
  // The key file holds exactly 32 raw bytes.
  ASSERT_EQ(key.size(), 32u);
  // A valid token's generation, to build tokens that differ from it in one respect only.
  const auto claims = server::TokenSigner(key, std::chrono::hours(1)).verify(genuine);
  ASSERT_TRUE(claims.has_value());

  // Ten seconds before now, in Unix seconds, used as the expiry of the expired token.
  const auto past = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count() -
                    10;
  const std::string otherKey(32, 'k');
  // Each token differs from a valid one in a single respect: the key, the expiry, the generation,
  // the signature bytes, or a signature cut off after the last dot.
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"signed with another key",
       server::TokenSigner(otherKey, std::chrono::hours(1)).issue(*claims)},
      {"expired", server::TokenSigner(key, std::chrono::hours(1)).issueExpiringAt(*claims, past)},
      {"of an earlier generation of the account",
       server::TokenSigner(key, std::chrono::hours(1)).issue({claims->userName, "stale"})},
      {"signature altered",
       genuine.substr(0, genuine.size() - 2) + (genuine.ends_with("AA") ? "BB" : "AA")},
      {"unsigned", genuine.substr(0, genuine.rfind('.') + 1)},
  };
  // Every forged token, tried from a fresh device, gets the same message as an expired one.
  for (const auto& c : cases) {
    Device device(server.baseUrl());
    device.api.token = c.token;
    const Result read = blockOn(device.api.getAutoProfile(kVin));
    EXPECT_FALSE(read.success) << c.what;
    EXPECT_EQ(read.error, kInvalidToken) << c.what;
  }
  // The genuine token still works afterwards, so the refusals came from the tokens and not from a
  // blocked account.
  EXPECT_TRUE(blockOn(owner.api.getAutoProfile(kVin)).success) << "the genuine token works";
}

TEST_F(ServerTest, ADeletedAccountLeavesNoWayIn) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  const std::string oldToken = *owner.api.token;

  // Deleting the car leaves the account: signing in again works and lists no VINs, and a new
  // upload succeeds before the user is deleted.
  const Result deletedCar = blockOn(owner.api.deleteAuto(kVin));
  ASSERT_TRUE(deletedCar.success) << deletedCar.error.value_or("");
  EXPECT_EQ(deletedCar.message, "Auto erfolgreich gelöscht.");
  ASSERT_TRUE(blockOn(owner.api.loginUser("owner@example.com", "Geheim-1")).success);
  EXPECT_THAT(*blockOn(owner.api.getUserIDs()).vins, ::testing::IsEmpty());
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 70))).success);
  const Result deletedUser = blockOn(owner.api.deleteUser());
  ASSERT_TRUE(deletedUser.success) << deletedUser.error.value_or("");

  // After the user is deleted, the password no longer signs in and the token from before is
  // refused.
  EXPECT_FALSE(blockOn(owner.api.loginUser("owner@example.com", "Geheim-1")).success);
  owner.api.token = oldToken;
  EXPECT_EQ(blockOn(owner.api.getUserIDs()).error, kInvalidToken);
  // The same name made again is a new account: none of the old cars, none of the old tokens.
  Device again(server.baseUrl());
  // A new registration under the same name gets an empty car list.
  createAccount(again, "owner@example.com", "Neu-3");
  EXPECT_THAT(*blockOn(again.api.getUserIDs()).vins, ::testing::IsEmpty());
  // The old token stays refused after the name is registered anew, so a token is bound to more
  // than the user name.
  EXPECT_EQ(blockOn(owner.api.getUserIDs()).error, kInvalidToken);
}

TEST_F(ServerTest, ARestartKeepsAccountsProfilesAndTokens) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  // stop sends SIGTERM and returns the exit status; 0 means the server shut down in order, and the
  // log is printed otherwise.
  ASSERT_EQ(server.stop(), 0) << server.log();
  // start reuses the same port, key file and database, so baseUrl and the old token stay valid.
  server.start();

  Device afterRestart(server.baseUrl());
  afterRestart.api.token = owner.api.token;
  const Result withOldToken = blockOn(afterRestart.api.getAutoProfile(kVin));
  ASSERT_TRUE(withOldToken.success) << withOldToken.error.value_or("");
  EXPECT_EQ(withOldToken.profile->config.ladebegrenzung, 85);
  Device fresh(server.baseUrl());
  ASSERT_TRUE(blockOn(fresh.api.loginUser("owner@example.com", "Geheim-1")).success);
  EXPECT_THAT(*blockOn(fresh.api.getUserIDs()).vins, ElementsAre(kVin));
}

TEST_F(ServerTest, APasswordChangeEndsEarlierTokensAlsoAfterARestart) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  Device second(server.baseUrl());
  ASSERT_TRUE(blockOn(second.api.loginUser("owner@example.com", "Geheim-1")).success);
  // changePassword takes the new password first, then the current one.
  const Result changed = blockOn(owner.api.changePassword("Neu-2", "Geheim-1"));
  ASSERT_TRUE(changed.success) << changed.error.value_or("");
  ASSERT_EQ(server.stop(), 0) << server.log();
  // The restart checks that the earlier token stays refused and the new password stays in force
  // after the server starts anew.
  server.start();

  Device withOldToken(server.baseUrl());
  // second's token was issued before the change, on another device.
  withOldToken.api.token = second.api.token;
  EXPECT_EQ(blockOn(withOldToken.api.getAutoProfile(kVin)).error, kInvalidToken);
  Device fresh(server.baseUrl());
  EXPECT_FALSE(blockOn(fresh.api.loginUser("owner@example.com", "Geheim-1")).success);
  ASSERT_TRUE(blockOn(fresh.api.loginUser("owner@example.com", "Neu-2")).success);
  const Result read = blockOn(fresh.api.getAutoProfile(kVin));
  ASSERT_TRUE(read.success) << read.error.value_or("");
  EXPECT_EQ(read.profile->config.ladebegrenzung, 85);
}

TEST_F(ServerTest, TooLargeAndUnreadableRequestsAreRefused) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  AutoProfile huge = carProfile(kVin, 85);
  // Five MiB of text in one field makes the upload larger than the server accepts, and it is
  // answered with a size error.
  huge.daciaAnmeldedaten.autoName = std::string(5 * 1024 * 1024, 'Z');
  const Result tooLarge = blockOn(owner.api.putAutoProfile(huge));
  EXPECT_FALSE(tooLarge.success);
  EXPECT_EQ(tooLarge.error, "Die Anfrage ist zu groß.");
  // The refused upload stored nothing, so the account still has no VINs.
  EXPECT_THAT(*blockOn(owner.api.getUserIDs()).vins, ::testing::IsEmpty()) << "nothing stored";

  // A request line that is not HTTP gets 400.
  EXPECT_THAT(statusLineFor(server.port(), "NONSENSE\r\n\r\n"), HasSubstr(" 400"));
  // The header announces a body of nearly a gigabyte and no body follows; the 413 therefore comes
  // from the header alone.
  EXPECT_THAT(statusLineFor(server.port(),
                            "POST /api/login HTTP/1.1\r\nHost: x\r\n"
                            "Content-Length: 999999999\r\n\r\n"),
              HasSubstr(" 413"));
  // After both raw refusals the server still answers the client.
  EXPECT_TRUE(blockOn(owner.api.getUserIDs()).success) << "the server still serves";
}

TEST_F(ServerTest, NeitherPasswordsNorTokensReachTheLog) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  ASSERT_TRUE(blockOn(owner.api.putAutoProfile(carProfile(kVin, 85))).success);
  Device wrong(server.baseUrl());
  blockOn(wrong.api.loginUser("owner@example.com", "Falsch-9"));

  const std::string log = server.log();
  EXPECT_THAT(log, HasSubstr("POST /api/login 200")) << "requests are logged";
  EXPECT_THAT(log, HasSubstr("POST /api/login 401"));
  // With PostgreSQL the log names the address with its user. The SQLite run names the file, an
  // absolute path inside the temporary folder.
  EXPECT_THAT(log, HasSubstr(testing::testsUsePostgresql() ? "database postgresql://voltaro@"
                                                           : "database /"))
      << "the database is named";
  // The first 36 characters of the token are searched as well, so a log holding only a cut-off
  // token would still be caught.
  std::vector<std::string> secrets = {"Geheim-1", "Falsch-9", *owner.api.token,
                                      owner.api.token->substr(0, 36)};
  // The database password is searched only when there is one, since an empty string is found in
  // any text.
  if (!server.databasePassword().empty()) secrets.push_back(server.databasePassword());
  for (const std::string& secret : secrets) {
    EXPECT_THAT(log, ::testing::Not(HasSubstr(secret)));
  }
}

// The key file and, when there is one, the SQLite file must carry exactly the owner's read and
// write bits, 0600.
TEST_F(ServerTest, TheKeyAndTheDatabaseAreOwnerOnly) {
  createAccount(owner, "owner@example.com", "Geheim-1");
  std::vector<std::string> files = {server.keyFile()};
  if (server.databaseFile()) files.push_back(*server.databaseFile());
  for (const std::string& file : files) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

TEST(ServerKeyTest, AKeyFileOthersCanReadStopsTheStart) {
  testing::ServerProcess server;
  ASSERT_EQ(server.stop(), 0);
  // Adding group read to the key file between stop and start must end the next start. start throws
  // when the process ends before reporting its port.
  std::filesystem::permissions(server.keyFile(), std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  EXPECT_THROW(server.start(), std::runtime_error);
  EXPECT_THAT(server.log(), HasSubstr("readable by others than its owner"));
}

TEST(ServerBuildTest, AnOutdatedClientIsAskedToUpdate) {
  installServiceSettings(ServiceSettings::defaults());
  // The server is told to require client build 200.
  testing::ServerProcess server({"--min-client-build", "200"});
  Device device(server.baseUrl());
  // The account does not exist, yet the answer is the update request rather than a wrong-password
  // message.
  const Result login = blockOn(device.api.loginUser("owner@example.com", "Geheim-1"));
  EXPECT_FALSE(login.success);
  EXPECT_EQ(login.errorCode, "VERSION_UPDATE_REQUIRED");
  EXPECT_EQ(login.error,
            "Diese App-Version wird nicht mehr unterstützt. Bitte aktualisiere auf Build 200 "
            "oder neuer.");
}

// Runs only with the PostgreSQL tests (the SQLite run leaves this suite out).
TEST(ServerPostgresqlTest, ThePasswordMayComeFromTheEnvironmentInstead) {
  installServiceSettings(ServiceSettings::defaults());
  if (!testing::testsUsePostgresql()) GTEST_SKIP() << "a PostgreSQL test (ctest's postgresql:)";
  // The password goes only into the environment variable; the --db argument lacks it.
  testing::ServerProcess server({}, /*passwordFromEnvironment=*/true);
  Device device(server.baseUrl());
  const Result registered =
      blockOn(device.api.registerDaciaUser(signIn("owner@example.com", "Geheim-1")));
  ASSERT_TRUE(registered.success) << registered.error.value_or("");
  EXPECT_TRUE(blockOn(device.api.loginUser("owner@example.com", "Geheim-1")).success);
  // Even given through the environment, the password never reaches the log.
  EXPECT_THAT(server.log(), ::testing::Not(HasSubstr(server.databasePassword())));
}

TEST(ServerPostgresqlTest, ConnectionsTheDatabaseEndedAreOpenedAnew) {
  installServiceSettings(ServiceSettings::defaults());
  if (!testing::testsUsePostgresql()) GTEST_SKIP() << "a PostgreSQL test (ctest's postgresql:)";
  testing::ServerProcess server;
  Device device(server.baseUrl());
  ASSERT_TRUE(
      blockOn(device.api.registerDaciaUser(signIn("owner@example.com", "Geheim-1"))).success);
  ASSERT_TRUE(blockOn(device.api.loginUser("owner@example.com", "Geheim-1")).success);
  // Ends the server's open database connections from the database side.
  testing::endPostgresqlConnections(server.database());

  // A thread's request on its ended connection fails (four worker threads); the next one finds
  // the connection renewed, as when the database server was restarted.
  int failures = 0;
  while (failures <= 4 && !blockOn(device.api.getUserIDs()).success) ++failures;
  // Up to four requests may fail, one per worker thread holding an ended connection. A fifth
  // failure leaves the loop with failures at 5, and this check fails.
  EXPECT_LE(failures, 4) << server.log();
  // Ten uploads with limits 60 to 69 run on the renewed connections, so the read afterwards must
  // return the last value, 69.
  for (int i = 0; i < 10; ++i) {
    const Result put = blockOn(device.api.putAutoProfile(carProfile("VF1RECONNECT00001", 60 + i)));
    EXPECT_TRUE(put.success) << put.error.value_or("");
  }
  EXPECT_EQ(blockOn(device.api.getAutoProfile("VF1RECONNECT00001")).profile->config.ladebegrenzung,
            69);
}

}  // namespace
}  // namespace voltaro
