#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/device_log.h"
#include "core/records/lokale_profile_daten.h"
#include "core/records/lokaledaten.h"
#include "core/records/proxyserver_global_config.h"
#include "core/storage/encryption_service.h"
#include "core/storage/lokale_profile_daten_store.h"
#include "core/storage/simple_data_base.h"
#include "core/support/result.h"

namespace voltaro {

// Maps the program's records onto its two databases under the data directory:
//   db_car_data/{profile id}/autoprofile, db_car_data/{profile id}/lokale_profile_daten,
//   db_config/lokale_daten_id/lokale_daten, db_config/global_proxy_config_id/proxy_config.
// Passwords and tokens are encrypted in the stored copy only; the records in memory always
// hold clear text. The databases are opened on first use.
class SimpleDataBaseService : public LokaleProfileDatenStore {
 public:
  static constexpr std::string_view kDbCarData = "db_car_data";
  static constexpr std::string_view kDbConfig = "db_config";
  static constexpr std::string_view kAutoProfile = "autoprofile";
  static constexpr std::string_view kLokaleProfileDaten = "lokale_profile_daten";
  static constexpr std::string_view kLokaleDatenId = "lokale_daten_id";
  static constexpr std::string_view kLokaleDaten = "lokale_daten";
  static constexpr std::string_view kProxyConfigId = "global_proxy_config_id";
  static constexpr std::string_view kProxyConfig = "proxy_config";

  // The databases under `root`; secrets are encrypted with `encryption`, and failed saves of
  // the device records are reported to `failures`.
  SimpleDataBaseService(std::filesystem::path root, const EncryptionService& encryption,
                        DeviceLog& failures)
      : rootPath_(std::move(root)), encryption_(encryption), failures_(failures) {}

  // Stores the profile. An id with white space around it is repaired in the live profile
  // (with a line in its log); a store failure (lock, disk) is reported on the console, the
  // previous document stays, and the answer is failed with the failure's text.
  QCoro::Task<Result> saveAutoProfile(std::shared_ptr<AutoProfile> profile);
  // Whether the stored profile already says everything `profile` says apart from the time of
  // its save (`letztesSpeichern`): the document this service saved last, which no other
  // writer has touched since. Saving such a profile again would store nothing new.
  QCoro::Task<bool> holdsAutoProfile(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<std::optional<AutoProfile>> loadAutoProfile(std::string id);
  // Every readable profile, in folder order; unreadable ones are skipped.
  QCoro::Task<std::vector<AutoProfile>> loadAllAutoProfiles();
  // Removes the profile and its local record.
  QCoro::Task<> deleteAutoProfile(std::string id);
  QCoro::Task<> setLocalCompressiondbCarData(bool flag);

  QCoro::Task<> saveLokaleProfileDaten(std::string id, LokaleProfileDaten daten) override;
  QCoro::Task<std::optional<LokaleProfileDaten>> loadLokaleProfileDaten(std::string id) override;

  // Failed saves of the device records are reported, not thrown.
  QCoro::Task<> saveLokaleDaten(LokaleDaten daten);
  QCoro::Task<std::optional<LokaleDaten>> loadLokaleDaten();
  QCoro::Task<> saveProxyServerGlobalConfig(ProxyServerGlobalConfig config);
  QCoro::Task<std::optional<ProxyServerGlobalConfig>> loadProxyServerGlobalConfig();

  QCoro::Task<> deletDatabaseDbCarData();
  QCoro::Task<> deletDatabaseDbConfig();

  QCoro::Task<SimpleDataBase*> ensureDbCarDataInitialized();
  QCoro::Task<SimpleDataBase*> _ensureDbConfigInitialized();

  const std::filesystem::path& rootPath() const { return rootPath_; }

 private:
  void _ensureRootPathExists() const;
  QCoro::Task<std::optional<AutoProfile>> decryptSecrets(std::optional<AutoProfile> stored);
  // A stored secret that cannot be decrypted becomes `replacement` (the user re-enters it).
  QCoro::Task<std::string> decryptOr(std::string stored, std::string replacement) const;
  // Saves a device record in "db_config"; a failure is reported.
  QCoro::Task<> saveDeviceRecord(std::string id, std::string collection, Json document);

  std::filesystem::path rootPath_;
  const EncryptionService& encryption_;
  DeviceLog& failures_;
  std::unique_ptr<SimpleDataBase> dbCarData_;
  std::unique_ptr<SimpleDataBase> dbConfig_;
};

}  // namespace voltaro
