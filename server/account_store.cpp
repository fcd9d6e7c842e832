/*
 * Keeps accounts and their car profiles in an SQL database through Qt SQL. The constructor takes
 * the store's lock and runs migrate, which creates schema_migrations, reads the highest version
 * recorded there and applies each later step of kMigrations in a transaction of its own. Every
 * public member locks mutex_, takes the calling thread's connection from connection() and sends
 * its statement through run. run prepares and binds values, or executes directly when it has none,
 * and turns any failure into std::runtime_error. Changes of more than one statement go through
 * inTransaction, which rolls back and rethrows on any exception.
 */
#include "server/account_store.h"

#include <openssl/rand.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/sql_connection.h"

namespace voltaro::server {
namespace {

// Each step brings the schema from its index to the next version; steps are never edited once
// released, only appended.
const std::array<std::vector<const char*>, 2> kMigrations = {{
    {
        "CREATE TABLE accounts ("
        " user_name TEXT PRIMARY KEY,"
        " password_hash TEXT NOT NULL,"
        " token_generation TEXT NOT NULL,"
        " api_key TEXT NOT NULL DEFAULT '',"
        " notification_sync TEXT,"
        " notification_reset TEXT)",
        "CREATE TABLE profiles ("
        " user_name TEXT NOT NULL REFERENCES accounts(user_name),"
        " profile_id TEXT NOT NULL,"
        " upload_order INTEGER NOT NULL,"
        " body TEXT NOT NULL,"
        " PRIMARY KEY (user_name, profile_id))",
    },
    {
        "ALTER TABLE accounts ADD COLUMN webhook_url TEXT NOT NULL DEFAULT ''",
    },
}};

// Builds the exception that every failing step throws: the statement text or step name, then Qt's
// error text, so the message shows which SQL failed.
std::runtime_error databaseError(const std::string& what, const QSqlError& error) {
  return std::runtime_error(what + ": " + error.text().toStdString());
}

// QString::fromStdString reads the bytes as UTF-8, so names and JSON text keep non-ASCII
// characters.
QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// A fresh token generation: 16 bytes from OpenSSL's generator written as 32 lowercase hex digits,
// high nibble first. For example, the byte 0x3c becomes "3c". It throws when RAND_bytes reports
// failure, so a generation is never built from bytes that were not filled.
std::string newGeneration() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xf];
  }
  return out;
}

// A statement with its values bound in order, run at once; throws when it fails. One without
// values runs as it stands: PostgreSQL cannot prepare schema changes.
QSqlQuery run(const QSqlDatabase& db, const char* sql, std::initializer_list<QVariant> values) {
  QSqlQuery query(db);
  if (values.size() == 0) {
    if (!query.exec(QString::fromUtf8(sql))) throw databaseError(sql, query.lastError());
    return query;
  }
  // Values are bound positionally to the ? marks, in the order given.
  if (!query.prepare(QString::fromUtf8(sql))) throw databaseError(sql, query.lastError());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) throw databaseError(sql, query.lastError());
  return query;
}

// Runs `work` in one transaction: all of it is stored, or nothing.
template <typename Work>
auto inTransaction(QSqlDatabase& db, Work work) {
  // A failed begin throws before any work runs. The catch below covers both an exception from work
  // and a failed commit. Work must return a value, since its result is kept across the commit, so
  // callers return bool even when they need none.
  if (!db.transaction()) throw databaseError("begin", db.lastError());
  try {
    auto result = work();
    if (!db.commit()) throw databaseError("commit", db.lastError());
    return result;
  } catch (...) {
    // The rollback's own result is ignored, and the original exception is the one that goes on.
    db.rollback();
    throw;
  }
}

int versionOf(const QSqlDatabase& db) {
  // MAX over an empty table yields one row holding NULL, which toInt reads as 0, so a new database
  // starts at version 0. The 0 after the colon covers a result with no row at all.
  QSqlQuery query = run(db, "SELECT MAX(version) FROM schema_migrations", {});
  return query.next() ? query.value(0).toInt() : 0;
}

}  // namespace

AccountStore::AccountStore(DatabaseLocation location) : location_(std::move(location)) {
  // A process-wide counter gives each store its own prefix for connection names, so two stores
  // never share Qt's named connections. The first store gets "voltaro-server-1-".
  static std::atomic<int> instances{0};
  connectionPrefix_ = "voltaro-server-" + std::to_string(++instances) + "-";
  // migrate reaches connection(), which changes connectionNames_, so it runs under the same mutex
  // as every other member.
  std::lock_guard lock(mutex_);
  migrate();
}

AccountStore::~AccountStore() {
  // Removing closes each connection; asking for one of another thread would only warn.
  for (const std::string& name : connectionNames_) QSqlDatabase::removeDatabase(q(name));
}

// Qt SQL connections belong to the thread that opened them: one per thread, found by name.
QSqlDatabase AccountStore::connection() {
  // The name joins the store's prefix and the printed thread id, so a thread gets the same
  // connection back on later calls. The caller must hold mutex_, because connectionNames_ changes
  // here.
  std::ostringstream id;
  id << std::this_thread::get_id();
  const QString name = q(connectionPrefix_ + id.str());
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
  connectionNames_.push_back(name.toStdString());
  // A name is recorded only when its connection is first opened, so each appears once and the
  // destructor removes each once.
  return openSqlConnection(location_, name);
}

void AccountStore::migrate() {
  // The bookkeeping table is created outside the numbered steps, so versionOf can read it on a
  // fresh database.
  QSqlDatabase db = connection();
  run(db,
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at "
      "TEXT NOT NULL)",
      {});
  // Each step commits together with its version row: a failure leaves the database at the last
  // whole step, and the next start resumes there. For example, a database at version 1 runs only
  // index 1, the webhook_url column, and records version 2.
  for (auto version = static_cast<size_t>(versionOf(db)); version < kMigrations.size(); ++version) {
    inTransaction(db, [&] {
      // Schema statements carry no values, so run executes them directly instead of preparing
      // them.
      for (const char* statement : kMigrations[version]) run(db, statement, {});
      run(db, "INSERT INTO schema_migrations (version, applied_at) VALUES (?, CURRENT_TIMESTAMP)",
          {static_cast<int>(version + 1)});
      return true;
    });
  }
}

int AccountStore::schemaVersion() {
  std::lock_guard lock(mutex_);
  return versionOf(connection());
}

// A new account gets a fresh token generation. ON CONFLICT leaves an existing row untouched, so
// exactly one affected row means the name was free.
bool AccountStore::createAccount(const std::string& userName, const std::string& passwordHash) {
  std::lock_guard lock(mutex_);
  // One statement: two servers on one PostgreSQL database cannot both take the name.
  return run(connection(),
             "INSERT INTO accounts (user_name, password_hash, token_generation) VALUES (?, ?, ?) "
             "ON CONFLICT (user_name) DO NOTHING",
             {q(userName), q(passwordHash), q(newGeneration())})
             .numRowsAffected() == 1;
}

// user_name is the primary key, so at most one row comes back. The returned user name is the
// argument, not a value read from the row.
std::optional<StoredAccount> AccountStore::account(const std::string& userName) {
  std::lock_guard lock(mutex_);
  QSqlQuery query =
      run(connection(), "SELECT password_hash, token_generation FROM accounts WHERE user_name = ?",
          {q(userName)});
  if (!query.next()) return std::nullopt;
  return StoredAccount{userName, query.value(0).toString().toStdString(),
                       query.value(1).toString().toStdString()};
}

// Profiles go first because they reference accounts, and both deletes share one transaction, so a
// failure keeps both. The result reports only the account row; profiles stored under a name with
// no account are removed all the same.
bool AccountStore::deleteAccount(const std::string& userName) {
  std::lock_guard lock(mutex_);
  QSqlDatabase db = connection();
  return inTransaction(db, [&] {
    run(db, "DELETE FROM profiles WHERE user_name = ?", {q(userName)});
    return run(db, "DELETE FROM accounts WHERE user_name = ?", {q(userName)}).numRowsAffected() > 0;
  });
}

// An unknown user name updates no row, and nothing reports it.
void AccountStore::setApiKey(const std::string& userName, const std::string& apiKey) {
  std::lock_guard lock(mutex_);
  run(connection(), "UPDATE accounts SET api_key = ? WHERE user_name = ?",
      {q(apiKey), q(userName)});
}

// The hash and the generation change in one UPDATE, so the new password never stands with the old
// generation.
void AccountStore::setPasswordHash(const std::string& userName, const std::string& passwordHash) {
  std::lock_guard lock(mutex_);
  run(connection(),
      "UPDATE accounts SET password_hash = ?, token_generation = ? WHERE user_name = ?",
      {q(passwordHash), q(newGeneration()), q(userName)});
}

void AccountStore::setNotificationSettings(const std::string& userName, NotificationSlot slot,
                                           const Json& settings) {
  std::lock_guard lock(mutex_);
  // The column is chosen between two fixed statements, so no caller text ever becomes part of the
  // SQL.
  const char* sql = slot == NotificationSlot::Sync
                        ? "UPDATE accounts SET notification_sync = ? WHERE user_name = ?"
                        : "UPDATE accounts SET notification_reset = ? WHERE user_name = ?";
  run(connection(), sql, {q(jsonText(settings)), q(userName)});
}

std::vector<std::string> AccountStore::profileIds(const std::string& userName) {
  std::lock_guard lock(mutex_);
  // putProfile never changes an existing row's upload_order, so this sorts by first upload.
  QSqlQuery query =
      run(connection(), "SELECT profile_id FROM profiles WHERE user_name = ? ORDER BY upload_order",
          {q(userName)});
  std::vector<std::string> ids;
  while (query.next()) ids.push_back(query.value(0).toString().toStdString());
  return ids;
}

std::optional<Json> AccountStore::profile(const std::string& userName, const std::string& id) {
  std::lock_guard lock(mutex_);
  QSqlQuery query =
      run(connection(), "SELECT body FROM profiles WHERE user_name = ? AND profile_id = ?",
          {q(userName), q(id)});
  if (!query.next()) return std::nullopt;
  // Parsed with the default arguments, whereas notificationSettings passes nullptr and false and
  // then checks is_object.
  return Json::parse(query.value(0).toString().toStdString());
}

void AccountStore::putProfile(const std::string& userName, const std::string& id,
                              const Json& profile) {
  // A new profile's upload_order is one more than the account's highest, or 1 for its first: with
  // orders 1 and 2 stored, the next new id gets 3. The user name is bound twice, once for the row
  // and once for the subquery. On conflict only the body changes, so a profile uploaded again
  // keeps its place.
  std::lock_guard lock(mutex_);
  // One statement, so a concurrent first upload of the same car replaces instead of failing.
  run(connection(),
      "INSERT INTO profiles (user_name, profile_id, upload_order, body) VALUES (?, ?, "
      "(SELECT COALESCE(MAX(upload_order), 0) + 1 FROM profiles WHERE user_name = ?), ?) "
      "ON CONFLICT (user_name, profile_id) DO UPDATE SET body = excluded.body",
      {q(userName), q(id), q(userName), q(jsonText(profile))});
}

bool AccountStore::deleteProfile(const std::string& userName, const std::string& id) {
  std::lock_guard lock(mutex_);
  // False when the account had no profile of that id.
  return run(connection(), "DELETE FROM profiles WHERE user_name = ? AND profile_id = ?",
             {q(userName), q(id)})
             .numRowsAffected() > 0;
}

std::vector<ProfileKey> AccountStore::allProfiles() {
  std::lock_guard lock(mutex_);
  QSqlQuery query =
      run(connection(),
          "SELECT user_name, profile_id FROM profiles ORDER BY user_name, upload_order", {});
  std::vector<ProfileKey> keys;
  while (query.next()) {
    keys.push_back(
        {query.value(0).toString().toStdString(), query.value(1).toString().toStdString()});
  }
  return keys;
}

// api_key is not unique, so several accounts may come back.
std::vector<std::string> AccountStore::accountsWithApiKey(const std::string& storedKey) {
  std::lock_guard lock(mutex_);
  QSqlQuery query =
      run(connection(), "SELECT user_name FROM accounts WHERE api_key = ?", {q(storedKey)});
  std::vector<std::string> users;
  while (query.next()) users.push_back(query.value(0).toString().toStdString());
  return users;
}

std::optional<Json> AccountStore::notificationSettings(const std::string& userName,
                                                       NotificationSlot slot) {
  std::lock_guard lock(mutex_);
  const char* sql = slot == NotificationSlot::Sync
                        ? "SELECT notification_sync FROM accounts WHERE user_name = ?"
                        : "SELECT notification_reset FROM accounts WHERE user_name = ?";
  QSqlQuery query = run(connection(), sql, {q(userName)});
  // NULL means the slot was never filled. A stored text that does not parse to a JSON object also
  // yields none rather than an exception.
  if (!query.next() || query.value(0).isNull()) return std::nullopt;
  const Json settings = Json::parse(query.value(0).toString().toStdString(), nullptr, false);
  return settings.is_object() ? std::optional<Json>(settings) : std::nullopt;
}

bool AccountStore::setWebhook(const std::string& userName, const std::string& url) {
  std::lock_guard lock(mutex_);
  // Zero affected rows means the account does not exist.
  return run(connection(), "UPDATE accounts SET webhook_url = ? WHERE user_name = ?",
             {q(url), q(userName)})
             .numRowsAffected() > 0;
}

std::string AccountStore::webhook(const std::string& userName) {
  std::lock_guard lock(mutex_);
  QSqlQuery query =
      run(connection(), "SELECT webhook_url FROM accounts WHERE user_name = ?", {q(userName)});
  // An unknown account and an account without a webhook both give the empty string.
  return query.next() ? query.value(0).toString().toStdString() : std::string();
}

void AccountStore::forgetReplacedContent() {
  // Only SQLite has a write-ahead log to checkpoint, so for PostgreSQL this returns before taking
  // the lock. TRUNCATE copies the log into the database file and then empties the log.
  if (location_.engine != DatabaseEngine::Sqlite) return;
  std::lock_guard lock(mutex_);
  QSqlQuery query(connection());
  if (!query.exec("PRAGMA wal_checkpoint(TRUNCATE)")) {
    throw databaseError("wal_checkpoint", query.lastError());
  }
}

}  // namespace voltaro::server
