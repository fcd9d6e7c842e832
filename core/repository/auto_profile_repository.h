#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>

#include "core/globals.h"
#include "core/proxy/api_service.h"
#include "core/records/autoprofile.h"
#include "core/records/lokale_profile_daten.h"
#include "core/storage/auto_profile_saver.h"
#include "core/storage/secure_storage_interface.h"
#include "core/storage/simple_database_service.h"
#include "core/support/result.h"

namespace voltaro {

// The one place through which profiles and the device records are loaded, saved and deleted.
// A car with `config.proxyBenutzen` is served by the proxy server: every save also uploads its
// settings there, and loads prefer the server's copy while keeping the device's own
// connection log. Also carries the proxy account operations of the server form. Keeps the
// list of cars and the device records in the shared state `state`.
class AutoProfileRepository : public AutoProfileSaver {
 public:
  AutoProfileRepository(Globals& state, SimpleDataBaseService& db, ApiService& apiService)
      : state_(state), db_(db), apiService_(apiService) {}

  // The start-up load: initialClientLoad, then initialFetch.
  QCoro::Task<> initialClientLoadAndProcess();
  // The start-up load from the device alone: device records set, at least one profile, the
  // first one shown, each saved.
  QCoro::Task<> initialClientLoad();
  // The start-up fetch: each car of the list fetched once and saved, or, when served by the
  // proxy, given the proxy's copy.
  QCoro::Task<> initialFetch();

  // Saves as the minute cycle does: a failed store is reported on the console and the
  // caller goes on.
  QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile> profile) override;
  // Leaves the save out when the stored document already says everything the profile says
  // apart from the save time; a car served by the proxy is always saved (and uploaded).
  QCoro::Task<> saveAutoProfileIfChanged(std::shared_ptr<AutoProfile> profile) override;
  // The same save, answering whether the profile was stored (the proxy upload does not count),
  // for callers that must tell the user.
  QCoro::Task<Result> trySaveAutoProfile(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<std::shared_ptr<AutoProfile>> loadAutoProfile(std::string id);
  QCoro::Task<> holeAutodatenSpeicherLokal(std::shared_ptr<AutoProfile> profile);
  // The home screen's refresh: the device reads the car itself, also for a proxy-served one.
  QCoro::Task<Result> holeClientAutoDatenSpeicher(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<> loadAllClientAutoProfile();
  QCoro::Task<> loadAllClientProxyAutoProfiles();
  // Removes the stored documents (and the proxy's copy); the profile stays in memory.
  QCoro::Task<> deleteAutoProfile(std::string id);
  QCoro::Task<> deleteProxyAutoProfile(std::string id);
  // deleteAutoProfile, and the profile leaves `autoProfiles`.
  QCoro::Task<> killAutoProfile(std::string id);

  // Resets a limit that is not one of the six presets to the first preset; does not save.
  static bool testLadebegrenzung(AutoProfile& profile);

  QCoro::Task<> loadProxyServerGlobalConfig();
  QCoro::Task<> saveProxyServerGlobalconfig();
  // Until a proxy user was created, the proxy account follows the first car's login data;
  // saves the account when they differ.
  QCoro::Task<> adoptFirstCarLoginForProxy();
  QCoro::Task<> saveLocalData();
  QCoro::Task<> saveLokaleProfileDaten(std::shared_ptr<AutoProfile> profile,
                                       LokaleProfileDaten daten);
  QCoro::Task<std::optional<LokaleProfileDaten>> loadLokaleProfileDaten(
      std::shared_ptr<AutoProfile> profile);
  // Switches the format of car documents; the store change runs on by itself.
  void setLocalCompression(bool flag);
  QCoro::Task<> deleteLocalDatabase();

  QCoro::Task<> changeProxyOnOff(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<std::string> createProxyUser(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<Result> testeProxyZugang();
  QCoro::Task<Result> changeProxyPassword(std::string current);
  QCoro::Task<Result> updateProxyApiKey(ProxyServerGlobalConfig config);
  QCoro::Task<Result> deleteProxyUserAccount();
  QCoro::Task<> updateBenachrichtigungConfig();
  QCoro::Task<> resetBenachrichtigungConfig();

  ApiService& apiService() { return apiService_; }

 private:
  // The device record, created when none was loaded yet.
  LokaleDaten& lokaleDaten();
  ProxyServerGlobalConfig& proxyAccount();
  // The proxy's copy of a profile, or nothing; notes the time of the proxy query.
  QCoro::Task<std::shared_ptr<AutoProfile>> fetchFromProxy(std::string id);
  // The vehicle fetch; a failure that escapes it is written to the car's log.
  QCoro::Task<Result> fetchVehicle(std::shared_ptr<AutoProfile> profile);
  QCoro::Task<Result> saveLocally(std::shared_ptr<AutoProfile> profile);

  Globals& state_;
  SimpleDataBaseService& db_;
  ApiService& apiService_;
};

}  // namespace voltaro
