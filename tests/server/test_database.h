#pragma once

// The database a voltaro-server under test keeps its data in. The server tests run twice: on
// SQLite, and under the ctest names "postgresql:..." on PostgreSQL, where VOLTARO_TEST_POSTGRES
// names the folder in which scripts/test-postgres.sh left the address of its throw-away cluster.
#include <optional>
#include <string>

namespace voltaro::testing {

// A database of its own for one server under test.
struct TestDatabase {
  std::string argument;                 // for --db, with the password in a PostgreSQL address
  std::string argumentWithoutPassword;  // the same, for a password from the environment
  std::string password;                 // PostgreSQL's; empty for SQLite
  std::optional<std::string> file;      // SQLite's
  std::string postgresqlName;           // PostgreSQL's; empty for SQLite
};

bool testsUsePostgresql();
// Why this PostgreSQL run cannot happen; none when it can, or on SQLite.
std::optional<std::string> postgresqlUnavailable();
// An SQLite file in `folder`, or a new, empty PostgreSQL database.
TestDatabase freshTestDatabase(const std::string& folder);
// Removes a PostgreSQL database (nothing for SQLite: its folder goes); never throws, for
// destructors.
void dropTestDatabase(const TestDatabase& database) noexcept;
// Ends every connection to the PostgreSQL database from the database's side, as a restart of
// the database server would.
void endPostgresqlConnections(const TestDatabase& database);

}  // namespace voltaro::testing
