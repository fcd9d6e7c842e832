#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QSqlDatabase>

#include "core/records/json_form.h"
#include "server/database_location.h"

namespace voltaro::server {

// The two notification settings a device uploads: its current ones and those it resets to.
enum class NotificationSlot { Sync, Reset };

// A car profile and the account it belongs to.
struct ProfileKey {
  std::string userName;
  std::string id;
};

// One account as stored: the password only as its hash, and the generation its tokens carry.
struct StoredAccount {
  std::string userName;
  std::string passwordHash;
  std::string tokenGeneration;
};

// The server's accounts and each account's car profiles (the JSON the client uploaded) in a
// database through Qt SQL. The schema is built by numbered migrations recorded in the table
// `schema_migrations`; the statements are plain SQL that SQLite and PostgreSQL both read.
// Every member may be called from any thread: calls are serialised, and each thread uses its
// own connection, as Qt SQL requires.
class AccountStore {
 public:
  // Opens the database (creating an SQLite file) and brings its schema up to date; throws
  // std::runtime_error when it cannot.
  explicit AccountStore(DatabaseLocation location);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The schema version after the migrations, for tests and the start-up line.
  int schemaVersion();

  // False when the user name is taken.
  bool createAccount(const std::string& userName, const std::string& passwordHash);
  std::optional<StoredAccount> account(const std::string& userName);
  // Deletes the account with all its profiles; false when there was none.
  bool deleteAccount(const std::string& userName);
  void setApiKey(const std::string& userName, const std::string& apiKey);
  // The new hash; the account also gets a new token generation, so older tokens stop working.
  void setPasswordHash(const std::string& userName, const std::string& passwordHash);
  void setNotificationSettings(const std::string& userName, NotificationSlot slot,
                               const Json& settings);

  // The ids of the account's profiles in the order of their first upload.
  std::vector<std::string> profileIds(const std::string& userName);
  std::optional<Json> profile(const std::string& userName, const std::string& id);
  // Stores the profile under `id` for the account, replacing an earlier one of the same id.
  void putProfile(const std::string& userName, const std::string& id, const Json& profile);
  bool deleteProfile(const std::string& userName, const std::string& id);

  // Every profile of every account, by account and then in upload order.
  std::vector<ProfileKey> allProfiles();
  // The accounts whose stored API key equals `storedKey` (as setApiKey stored it).
  std::vector<std::string> accountsWithApiKey(const std::string& storedKey);
  // The notification settings last uploaded into the slot, or none.
  std::optional<Json> notificationSettings(const std::string& userName, NotificationSlot slot);
  // The address the account's notifications are posted to; empty: none. False when there is
  // no such account.
  bool setWebhook(const std::string& userName, const std::string& url);
  std::string webhook(const std::string& userName);

  // Writes what the log holds of earlier versions of rows over into the database and empties
  // the log (SQLite), so a replaced secret survives nowhere in the files.
  void forgetReplacedContent();

 private:
  QSqlDatabase connection();
  void migrate();

  DatabaseLocation location_;
  std::string connectionPrefix_;
  std::vector<std::string> connectionNames_;
  std::mutex mutex_;
};

}  // namespace voltaro::server
