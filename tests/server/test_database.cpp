/*
 * Gives each server test its own database: an SQLite file in the test's folder, or, when
 * VOLTARO_TEST_POSTGRES is set, a new PostgreSQL database on the throw-away cluster. The cluster's
 * socket, address and failure reason are read from one-line files in that folder. Cluster
 * statements run as the superuser over the socket, each on a newly named Qt connection that is
 * removed afterwards. A global gtest environment skips the whole PostgreSQL run when the cluster
 * is unavailable.
 */
#include "tests/server/test_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "server/database_location.h"
#include "server/sql_connection.h"

namespace voltaro::testing {
namespace {

// Returns the first line of file `name` in the state folder, or none when the variable is unset or
// the file is missing or has no line.
std::optional<std::string> stateFile(const char* name) {
  const char* state = std::getenv("VOLTARO_TEST_POSTGRES");
  if (!state) return std::nullopt;
  std::ifstream in(std::filesystem::path(state) / name);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  return line;
}

// Runs one statement on the cluster as its superuser, through the socket.
void runOnCluster(const std::string& sql) {
  const auto socket = stateFile("socket");
  if (!socket) throw std::runtime_error("no PostgreSQL test cluster");
  static std::atomic<int> connections{0};
  // Qt keeps connections by name, so each call takes a new one; the counter is atomic for tests
  // that run threads.
  const QString connection = QString::fromStdString("cluster-" + std::to_string(++connections));
  {
    QSqlDatabase db = server::openSqlConnection(server::parseDatabaseLocation(*socket), connection);
    QSqlQuery query(db);
    if (!query.exec(QString::fromStdString(sql))) {
      throw std::runtime_error(sql + ": " + query.lastError().text().toStdString());
    }
  }
  // The handle and query live in the block above so they are gone before the connection is
  // removed.
  QSqlDatabase::removeDatabase(connection);
}

TestDatabase postgresqlDatabase() {
  static std::atomic<int> made{0};
  // The process id keeps parallel test processes apart and the counter keeps calls apart: process
  // 4242's second call gives voltaro_test_4242_2.
  const std::string name =
      "voltaro_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
  runOnCluster("CREATE DATABASE " + name);
  // The url file is parsed only to take user, password, host and port apart; both addresses are
  // rebuilt from them with the new name.
  const auto cluster = server::parseDatabaseLocation(*stateFile("url") + "/" + name);
  const std::string hostAndPath =
      "@" + cluster.host + ":" + std::to_string(cluster.port) + "/" + name;
  return {"postgresql://" + cluster.user + ":" + cluster.password + hostAndPath,
          "postgresql://" + cluster.user + hostAndPath, cluster.password, std::nullopt, name};
}

// Skips every test of the PostgreSQL run, saying why, when its cluster did not start. The
// marker line is the one ctest counts as a skip: a skipped environment alone reads as passed.
class SkipWithoutPostgresql : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto reason = postgresqlUnavailable();
    if (!reason) return;
    std::cout << "[  SKIPPED ] " << *reason << std::endl;
    GTEST_SKIP() << *reason;
  }
};

[[maybe_unused]] const auto* const kSkipWithoutPostgresql =
    ::testing::AddGlobalTestEnvironment(new SkipWithoutPostgresql);

}  // namespace

bool testsUsePostgresql() {
  return std::getenv("VOLTARO_TEST_POSTGRES") != nullptr;
}

std::optional<std::string> postgresqlUnavailable() {
  if (!testsUsePostgresql()) return std::nullopt;
  if (const auto reason = stateFile("unavailable")) return "PostgreSQL did not start: " + *reason;
  if (!stateFile("url")) {
    return std::string(
        "PostgreSQL was not started (run the tests through ctest, whose fixture "
        "server_postgres starts it with scripts/test-postgres.sh)");
  }
  return std::nullopt;
}

TestDatabase freshTestDatabase(const std::string& folder) {
  if (testsUsePostgresql()) return postgresqlDatabase();
  const std::string file = folder + "/server.sqlite";
  // The empty PostgreSQL name is what makes dropTestDatabase do nothing for SQLite.
  return {file, file, "", file, ""};
}

void dropTestDatabase(const TestDatabase& database) noexcept {
  if (database.postgresqlName.empty()) return;
  try {
    // FORCE drops the database even while a server under test still holds connections to it.
    runOnCluster("DROP DATABASE IF EXISTS " + database.postgresqlName + " WITH (FORCE)");
  } catch (const std::exception& e) {
    std::cerr << "test database not removed: " << e.what() << std::endl;
  }
}

void endPostgresqlConnections(const TestDatabase& database) {
  runOnCluster("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
               database.postgresqlName + "'");
}

}  // namespace voltaro::testing
