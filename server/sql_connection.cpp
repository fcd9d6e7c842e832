#include "server/sql_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace voltaro::server {
namespace {

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// Write-ahead log: readers do not wait for the writer. Synchronous "FULL" writes the log to
// the disk before a commit returns, so an acknowledged change survives a power cut too. Foreign
// keys are checked as PostgreSQL checks them. Deleted and overwritten content is zeroed, so a
// secret that was replaced does not linger in the file's free space.
constexpr const char* kSqliteSession[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                          "PRAGMA foreign_keys=ON", "PRAGMA secure_delete=ON"};

void configureSqlite(QSqlDatabase& db, const DatabaseLocation& location) {
  db.setDatabaseName(q(location.file));
  db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
}

void configurePostgresql(QSqlDatabase& db, const DatabaseLocation& location) {
  db.setHostName(q(location.host));
  db.setPort(location.port);
  db.setUserName(q(location.user));
  db.setPassword(q(location.password));
  db.setDatabaseName(q(location.databaseName));
  db.setConnectOptions("connect_timeout=10");
}

std::runtime_error failure(const DatabaseLocation& location, const QSqlError& error) {
  return std::runtime_error("database " + describe(location) + ": " + error.text().toStdString());
}

}  // namespace

QSqlDatabase openSqlConnection(const DatabaseLocation& location, const QString& name) {
  const bool sqlite = location.engine == DatabaseEngine::Sqlite;
  QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name);
  if (!db.isValid()) {
    throw std::runtime_error(
        std::string("no Qt SQL driver for ") +
        (sqlite ? "SQLite (libqt6sql6-sqlite)" : "PostgreSQL (libqt6sql6-psql)"));
  }
  if (sqlite) {
    configureSqlite(db, location);
  } else {
    configurePostgresql(db, location);
  }
  if (!db.open()) throw failure(location, db.lastError());
  if (sqlite) {
    for (const char* statement : kSqliteSession) {
      QSqlQuery query(db);
      if (!query.exec(QString::fromUtf8(statement))) throw failure(location, query.lastError());
    }
  }
  return db;
}

}  // namespace voltaro::server
