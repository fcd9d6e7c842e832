#pragma once

#include <stdexcept>
#include <string>

namespace voltaro::server {

// The environment variable that gives the PostgreSQL password when the address has none, so
// the password need not stand on a command line that every user of the machine can list.
constexpr const char* kDatabasePasswordVariable = "VOLTARO_SERVER_DB_PASSWORD";

enum class DatabaseEngine { Sqlite, Postgresql };

// Where the server keeps its accounts and profiles: an SQLite file, or a PostgreSQL database.
struct DatabaseLocation {
  DatabaseEngine engine = DatabaseEngine::Sqlite;
  std::string file;  // SQLite
  // PostgreSQL: a host name or address, or the folder of the server's socket (starts with '/').
  std::string host;
  int port = 5432;
  std::string user;
  std::string password;  // never written to a log line
  std::string databaseName;
};

// Thrown for an address that cannot be read; its text never contains the password.
struct DatabaseLocationError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Reads "postgresql://user[:password]@host[:port]/dbname", optionally with "?host=/socket/dir"
// in place of the host (user, password and database name may be percent-encoded); any other
// text is the name of an SQLite file.
DatabaseLocation parseDatabaseLocation(const std::string& text);
// The location for log lines and error texts: the file, or the address without its password.
std::string describe(const DatabaseLocation& location);

}  // namespace voltaro::server
