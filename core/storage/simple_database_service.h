#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/lokale_profile_daten.h"
#include "core/records/lokaledaten.h"
#include "core/records/proxyserver_global_config.h"
#include "core/storage/simple_data_base.h"

namespace voltaro {

// Maps the program's records onto its two databases under the data directory:
//   db_car_data/{profile id}/autoprofile, db_car_data/{profile id}/lokale_profile_daten,
//   db_config/lokale_daten_id/lokale_daten, db_config/global_proxy_config_id/proxy_config.
// Passwords and tokens are encrypted in the stored copy only; the records in memory always
// hold clear text. One instance per process, rooted at `globals().dir` when first used.
class SimpleDataBaseService {
 public:
  static constexpr std::string_view kDbCarData = "db_car_data";
  static constexpr std::string_view kDbConfig = "db_config";
  static constexpr std::string_view kAutoProfile = "autoprofile";
  static constexpr std::string_view kLokaleProfileDaten = "lokale_profile_daten";
  static constexpr std::string_view kLokaleDatenId = "lokale_daten_id";
  static constexpr std::string_view kLokaleDaten = "lokale_daten";
  static constexpr std::string_view kProxyConfigId = "global_proxy_config_id";
  static constexpr std::string_view kProxyConfig = "proxy_config";

  static SimpleDataBaseService& instance();
  // Forgets the instance, so the next use roots a new one at the then current `dir`; tests.
  static void reset();

  // Stores the profile. An id with white space around it is repaired in the live profile
  // (with a line in its log); a store failure (lock, disk) is reported on the console and
  // the previous document stays.
  QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<std::optional<AutoProfile>> loadAutoProfile(std::string id);
  // Every readable profile, in folder order; unreadable ones are skipped.
  QCoro::Task<std::vector<AutoProfile>> loadAllAutoProfiles();
  // Removes the profile and its local record.
  QCoro::Task<> deleteAutoProfile(std::string id);
  QCoro::Task<> setLocalCompressiondbCarData(bool flag);

  // A failed save reaches the caller.
  QCoro::Task<> saveLokaleProfileDaten(std::string id, LokaleProfileDaten daten);
  QCoro::Task<std::optional<LokaleProfileDaten>> loadLokaleProfileDaten(std::string id);

  // Failed saves of the device records go to the first car's connection log.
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
  explicit SimpleDataBaseService(std::filesystem::path root) : rootPath_(std::move(root)) {}
  void _ensureRootPathExists() const;
  QCoro::Task<std::optional<AutoProfile>> decryptSecrets(std::optional<AutoProfile> stored);
  static void logToFirstProfile(const std::string& text);
  // Saves a device record in "db_config"; a failure goes to the first car's log.
  QCoro::Task<> saveDeviceRecord(std::string id, std::string collection, Json document);

  std::filesystem::path rootPath_;
  std::unique_ptr<SimpleDataBase> dbCarData_;
  std::unique_ptr<SimpleDataBase> dbConfig_;
};

}  // namespace voltaro
