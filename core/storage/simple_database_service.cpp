/*
 * Stores the program's records in two SimpleDataBase instances, one per database name, each opened
 * under the root folder the first time a call needs it and then kept by the service. Every public
 * call first awaits the matching ensure method, so callers never open a database themselves.
 * Secrets are handled by the encryption service. Saves encrypt the password and token fields in
 * the written copy only. Loads decrypt them and fall back to a fixed replacement text when
 * decryption throws. Profile saves also hand the database a content fingerprint, which
 * holdsAutoProfile later compares to tell whether another save would change anything.
 */
#include "core/storage/simple_database_service.h"

#include <openssl/evp.h>

#include "core/support/files.h"
#include "core/support/log_categories.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

// Turns one of the header's string_view names into the std::string the database calls take.
std::string str(std::string_view v) {
  return std::string(v);
}

// Returns the raw digest bytes, not hex text: 32 bytes for SHA-256, which may include zero bytes.
std::string sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest throws StoreError, so no fingerprint is ever built from an empty or partial
  // digest.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw StoreError("SHA-256 not available");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

// A digest of everything a stored profile says apart from the time of its save, with its
// secrets in clear (the stored copy encrypts them anew, with a fresh nonce, on every save).
std::string contentFingerprint(const AutoProfile& profile) {
  // A copy, so clearing the save time never touches the live profile.
  Arbeitsdaten unstamped = profile.arbeitsdaten;
  // With the save time reset to a default DateTime, two profiles that differ only in
  // letztesSpeichern hash to the same digest.
  unstamped.letztesSpeichern = DateTime();
  return sha256(json_form::textWith(profile, &AutoProfile::arbeitsdaten, unstamped));
}

}  // namespace

QCoro::Task<std::string> SimpleDataBaseService::decryptOr(std::string stored,
                                                          std::string replacement) const {
  // Only std::exception types are caught and logged here; anything else still propagates to the
  // caller.
  try {
    co_return co_await encryption_.decrypt(std::move(stored));
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "stored secret not decryptable:" << e.what();
  }
  // Reached only after decrypt threw, so a successful decrypt never yields the replacement.
  co_return replacement;
}

// Runs only just before a database is opened, since both ensure methods skip it once their
// database exists.
void SimpleDataBaseService::_ensureRootPathExists() const {
  files::createFolders(rootPath_);
}

QCoro::Task<SimpleDataBase*> SimpleDataBaseService::ensureDbCarDataInitialized() {
  // Opens the database on the first call and keeps it in dbCarData_; later calls return the same
  // pointer, owned by the service.
  if (!dbCarData_) {
    _ensureRootPathExists();
    dbCarData_ = co_await SimpleDataBase::open(rootPath_, str(kDbCarData));
  }
  co_return dbCarData_.get();
}

QCoro::Task<SimpleDataBase*> SimpleDataBaseService::_ensureDbConfigInitialized() {
  // Same pattern as the car database, for the device records in dbConfig_.
  if (!dbConfig_) {
    _ensureRootPathExists();
    dbConfig_ = co_await SimpleDataBase::open(rootPath_, str(kDbConfig));
  }
  co_return dbConfig_.get();
}

QCoro::Task<Result> SimpleDataBaseService::saveAutoProfile(std::shared_ptr<AutoProfile> profile) {
  // The database is opened outside the try below, so a failed open throws out of the call instead
  // of becoming a failed Result; the same holds for a throw from encrypt.
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  const std::string trimmedId = text::trimmed(profile->id);
  // The id is trimmed before the document and fingerprint are built, so the key and the stored
  // text agree: " abc " is saved as "abc".
  if (trimmedId != profile->id) {
    profile->logging.insertClientConnectionLog("Leerzeichen Am Anfang oder Ende der ID");
    profile->id = trimmedId;
  }
  const auto& login = profile->daciaAnmeldedaten;
  // Both secrets are encrypted before anything is written, so a throw here leaves the stored
  // document unchanged.
  const std::string passwort = co_await encryption_.encrypt(login.daciaPasswort);
  const std::string token = co_await encryption_.encrypt(login.id_token);
  // Written straight from the live profile, with the login record swapped for its encrypted
  // copy: no copy of the whole profile (its connection log and statistics) for each save.
  std::string document = json_form::textWith(*profile, &AutoProfile::daciaAnmeldedaten,
                                             login.copyWith(passwort, token));
  // Only an exception from the write itself becomes a failed Result; its what() text is kept and
  // handled after the handler.
  std::string failure;
  try {
    co_await db->saveDocumentText(profile->id, str(kAutoProfile), std::move(document),
                                  contentFingerprint(*profile));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // An empty failure text marks a successful write.
  if (failure.empty()) co_return Result::ok(std::nullopt);
  // A row of 55 asterisks sets the failure apart in the console log.
  qCWarning(lcStore).noquote() << QString(55, QLatin1Char('*'));
  qCWarning(lcStore).noquote() << QString::fromStdString(
      "Fehler beim Speichern von einer Collection: " + failure + " ");
  co_return Result::failed(failure);
}

QCoro::Task<bool> SimpleDataBaseService::holdsAutoProfile(std::shared_ptr<AutoProfile> profile) {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  // saveAutoProfile never stores an untrimmed id, so such a profile counts as not held; the caller
  // then saves it, which repairs the id.
  if (text::trimmed(profile->id) != profile->id) co_return false;
  // The fingerprint is built exactly as saveAutoProfile builds it, so equal content apart from the
  // save time matches.
  co_return db->stillHolds(profile->id, str(kAutoProfile), contentFingerprint(*profile));
}

QCoro::Task<std::optional<AutoProfile>> SimpleDataBaseService::decryptSecrets(
    std::optional<AutoProfile> stored) {
  // An absent profile passes straight through as nullopt.
  if (!stored) co_return std::nullopt;
  auto& login = stored->daciaAnmeldedaten;
  // A password that cannot be decrypted becomes the text "error", while an undecryptable token
  // falls back to an empty string.
  login.daciaPasswort = co_await decryptOr(login.daciaPasswort, "error");
  login.id_token = co_await decryptOr(login.id_token, "");
  co_return stored;
}

QCoro::Task<std::optional<AutoProfile>> SimpleDataBaseService::loadAutoProfile(std::string id) {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  // Exceptions from loading or from fromJson are not caught here and reach the caller.
  auto stored =
      co_await db->loadCollection<AutoProfile>(id, str(kAutoProfile), &AutoProfile::fromJson);
  co_return co_await decryptSecrets(std::move(stored));
}

QCoro::Task<std::vector<AutoProfile>> SimpleDataBaseService::loadAllAutoProfiles() {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  std::vector<AutoProfile> profiles;
  // Every listed id is tried in turn; an id whose profile loads as nullopt is left out without a
  // warning.
  const auto ids = co_await db->listAllId();
  for (const std::string& id : ids) {
    std::optional<AutoProfile> profile;
    // Only std::invalid_argument skips the id with a warning; any other exception ends the whole
    // load.
    try {
      profile = co_await loadAutoProfile(id);
    } catch (const std::invalid_argument& e) {
      qCWarning(lcStore) << "folder skipped:" << e.what();
    }
    if (profile) profiles.push_back(std::move(*profile));
  }
  co_return profiles;
}

QCoro::Task<> SimpleDataBaseService::deleteAutoProfile(std::string id) {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  co_await db->deleteId(std::move(id));
}

QCoro::Task<> SimpleDataBaseService::setLocalCompressiondbCarData(bool flag) {
  // Opens the car database first if needed, so the setting can be changed before any profile is
  // stored.
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  co_await db->setCompression(flag);
}

QCoro::Task<> SimpleDataBaseService::saveLokaleProfileDaten(std::string id,
                                                            LokaleProfileDaten daten) {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  // Unlike profiles, this record is written without encryption or fingerprint, and a failure is
  // not caught here.
  co_await db->saveCollection(std::move(id), str(kLokaleProfileDaten), daten);
}

QCoro::Task<std::optional<LokaleProfileDaten>> SimpleDataBaseService::loadLokaleProfileDaten(
    std::string id) {
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  co_return co_await db->loadCollection<LokaleProfileDaten>(std::move(id), str(kLokaleProfileDaten),
                                                            &LokaleProfileDaten::fromJson);
}

QCoro::Task<> SimpleDataBaseService::saveDeviceRecord(std::string id, std::string collection,
                                                      Json document) {
  SimpleDataBase* db = co_await _ensureDbConfigInitialized();
  // A failure is reported to the device log and the console but not rethrown, so callers see the
  // save as finished either way.
  std::string failure;
  try {
    co_await db->saveDocument(std::move(id), std::move(collection), std::move(document));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  failures_.report(failure);
  qCWarning(lcStore).noquote() << QString::fromStdString(failure);
}

QCoro::Task<> SimpleDataBaseService::saveLokaleDaten(LokaleDaten daten) {
  // Uses the same fixed id and collection pair that loadLokaleDaten reads.
  co_await saveDeviceRecord(str(kLokaleDatenId), str(kLokaleDaten), daten.toJson());
}

QCoro::Task<std::optional<LokaleDaten>> SimpleDataBaseService::loadLokaleDaten() {
  SimpleDataBase* db = co_await _ensureDbConfigInitialized();
  co_return co_await db->loadCollection<LokaleDaten>(str(kLokaleDatenId), str(kLokaleDaten),
                                                     &LokaleDaten::fromJson);
}

QCoro::Task<> SimpleDataBaseService::saveProxyServerGlobalConfig(ProxyServerGlobalConfig config) {
  // Encryption runs outside saveDeviceRecord's try, so an encryption failure throws to the caller
  // instead of being reported.
  const std::string passwort = co_await encryption_.encrypt(config.dbPasswort);
  // Only the written copy carries the encrypted password; config is a by-value parameter, so the
  // caller's object keeps clear text.
  co_await saveDeviceRecord(str(kProxyConfigId), str(kProxyConfig),
                            config.copyWith(passwort).toJson());
}

QCoro::Task<std::optional<ProxyServerGlobalConfig>>
SimpleDataBaseService::loadProxyServerGlobalConfig() {
  SimpleDataBase* db = co_await _ensureDbConfigInitialized();
  auto stored = co_await db->loadCollection<ProxyServerGlobalConfig>(
      str(kProxyConfigId), str(kProxyConfig), &ProxyServerGlobalConfig::fromJson);
  // An undecryptable password becomes the text "error", as for profile passwords.
  if (stored) stored->dbPasswort = co_await decryptOr(stored->dbPasswort, "error");
  co_return stored;
}

QCoro::Task<> SimpleDataBaseService::deletDatabaseDbCarData() {
  // Opens the database first, so it can be deleted even when no other call has opened it yet.
  SimpleDataBase* db = co_await ensureDbCarDataInitialized();
  co_await db->deletedatabase();
}

QCoro::Task<> SimpleDataBaseService::deletDatabaseDbConfig() {
  // Same as for the car database, applied to the config database.
  SimpleDataBase* db = co_await _ensureDbConfigInitialized();
  co_await db->deletedatabase();
}

}  // namespace voltaro
