/*
 * Keeps the car profiles in step between the local database, the vehicle cloud and the proxy
 * server, with the shared state (profile list, shown car, device record, proxy account) in state_.
 * Start-up runs initialClientLoad, which loads the proxy account and device record first, then
 * initialFetch, which refreshes each car from the cloud or from its proxy copy. takeProxyCopy
 * writes a proxy copy into the existing object, so every holder of its shared_ptr sees it and the
 * device's connection log stays. trySaveAutoProfile stores locally before any upload, and proxy
 * failures are mostly logged rather than returned.
 */
#include "core/repository/auto_profile_repository.h"

#include <algorithm>

#include "core/cloud/holeautodaten.h"
#include "core/support/clock.h"
#include "core/support/detach.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

// The proxy's copy taken into the local object, keeping the device's own connection log. The
// object stays the same, so the list, the shown car and a running minute pass keep working
// on one object per car.
void takeProxyCopy(AutoProfile& local, AutoProfile fromProxy) {
  // Moved out first, because the assignment on the next line overwrites every field of `local`.
  fromProxy.logging.verbindungen = std::move(local.logging.verbindungen);
  local = std::move(fromProxy);
}

}  // namespace

LokaleDaten& AutoProfileRepository::lokaleDaten() {
  auto& local = state_.lokaleDaten;
  // Before initialClientLoad this makes an unsaved default record, which that load then replaces
  // with the stored one.
  if (!local) local = std::make_shared<LokaleDaten>(LokaleDaten::create());
  return *local;
}

ProxyServerGlobalConfig& AutoProfileRepository::proxyAccount() {
  auto& account = state_.proxyServerGlobalConfig;
  // Unlike lokaleDaten, no default is made: loadProxyServerGlobalConfig must have run, or this
  // throws logic_error.
  if (!account) throw std::logic_error("proxy account not loaded");
  return *account;
}

QCoro::Task<Result> AutoProfileRepository::saveLocally(std::shared_ptr<AutoProfile> profile) {
  co_return co_await db_.saveAutoProfile(std::move(profile));
}

QCoro::Task<Result> AutoProfileRepository::fetchVehicle(std::shared_ptr<AutoProfile> profile) {
  std::string failure;
  try {
    // A fetch that does not throw returns here with its own result; only an exception reaches the
    // log line below.
    co_return co_await HoleAutodaten::holeAutoDaten(profile, *this, db_);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A cloud answer that breaks the sign-in (not JSON, a field missing, no connection for the
  // account lookup) must not stop the start-up or a refresh: the car keeps its last status.
  profile->logging.insertElement("Hole Daten Fehler: " + failure);
  co_return Result::failed("Daten geholt error.");
}

QCoro::Task<std::shared_ptr<AutoProfile>> AutoProfileRepository::fetchFromProxy(std::string id) {
  const Result result = co_await apiService_.getAutoProfile(id);
  // Stamped and saved even when the proxy refused, so this time marks the attempt, not a success.
  lokaleDaten().letzteProxyAbfrage = clock::now();
  co_await db_.saveLokaleDaten(lokaleDaten());
  // A refused fetch gives a null pointer, and callers then keep their local object.
  co_return result.success ? result.profile : std::shared_ptr<AutoProfile>();
}

QCoro::Task<> AutoProfileRepository::initialClientLoadAndProcess() {
  co_await initialClientLoad();
  co_await initialFetch();
}

QCoro::Task<> AutoProfileRepository::initialClientLoad() {
  co_await loadProxyServerGlobalConfig();
  auto stored = co_await db_.loadLokaleDaten();
  state_.lokaleDaten =
      std::make_shared<LokaleDaten>(stored ? std::move(*stored) : LokaleDaten::create());

  auto& profiles = state_.autoProfiles;
  // The database is read only when the list is still empty; with no stored car either, one default
  // profile is made so the shown car is never null.
  if (profiles.empty()) {
    auto loaded = co_await db_.loadAllAutoProfiles();
    for (auto& p : loaded) profiles.push_back(std::make_shared<AutoProfile>(std::move(p)));
  }
  if (profiles.empty()) profiles.push_back(AutoProfile::createShared());
  state_.anzeigeAutoProfile = profiles.front();

  for (size_t i = 0; i < profiles.size(); ++i) {
    // The copied shared_ptr keeps the profile alive across the awaits even if the list changes
    // meanwhile.
    const auto profile = profiles[i];
    co_await saveLocally(profile);
    testLadebegrenzung(*profile);
  }
}

// Works on the list as it was when the fetch began: a car added or deleted meanwhile is the
// user's, not the start-up's.
QCoro::Task<> AutoProfileRepository::initialFetch() {
  const auto profiles = state_.autoProfiles;
  for (const auto& profile : profiles) {
    // A car without proxy is fetched from the cloud and stored; a proxy car only takes the proxy's
    // copy, which is not saved here.
    if (!profile->config.proxyBenutzen) {
      co_await fetchVehicle(profile);
      co_await saveLocally(profile);
      continue;
    }
    auto fromProxy = co_await fetchFromProxy(profile->id);
    if (fromProxy) takeProxyCopy(*profile, *fromProxy);
  }
}

// Returns true when the charge limit is one of the presets; otherwise sets it to ladebegrenzungB1
// and returns false.
bool AutoProfileRepository::testLadebegrenzung(AutoProfile& profile) {
  auto& config = profile.config;
  const auto presets = config.presets();
  if (std::find(presets.begin(), presets.end(), config.ladebegrenzung) != presets.end()) {
    return true;
  }
  config.ladebegrenzung = config.ladebegrenzungB1;
  return false;
}

QCoro::Task<> AutoProfileRepository::loadProxyServerGlobalConfig() {
  auto stored = co_await db_.loadProxyServerGlobalConfig();
  // Without a stored account a new one with a fresh API key is saved at once, so the same key
  // comes back after a restart.
  if (stored) {
    state_.proxyServerGlobalConfig = std::make_shared<ProxyServerGlobalConfig>(*stored);
    co_return;
  }
  state_.proxyServerGlobalConfig =
      std::make_shared<ProxyServerGlobalConfig>(ProxyServerGlobalConfig::create());
  co_await saveProxyServerGlobalconfig();
}

QCoro::Task<> AutoProfileRepository::saveProxyServerGlobalconfig() {
  co_await db_.saveProxyServerGlobalConfig(proxyAccount());
}

QCoro::Task<> AutoProfileRepository::adoptFirstCarLoginForProxy() {
  const auto& account = state_.proxyServerGlobalConfig;
  // Only an account not yet created on the server takes over the first car's cloud login.
  if (!account || account->userErzeugt || state_.autoProfiles.empty()) co_return;
  const DaciaAnmeldedaten& first = state_.autoProfiles.front()->daciaAnmeldedaten;
  // Equal names skip the save, even when the passwords differ.
  if (account->dbUserName == first.daciaName) co_return;
  account->dbUserName = first.daciaName;
  account->dbPasswort = first.daciaPasswort;
  co_await saveProxyServerGlobalconfig();
}

QCoro::Task<> AutoProfileRepository::saveAutoProfile(std::shared_ptr<AutoProfile> profile) {
  co_await trySaveAutoProfile(std::move(profile));
}

QCoro::Task<> AutoProfileRepository::saveAutoProfileIfChanged(
    std::shared_ptr<AutoProfile> profile) {
  // The awaited check stands in a statement of its own: GCC 12 leaks the frame of a coroutine
  // that awaits inside a short-circuit condition (found by LeakSanitizer).
  if (!profile->config.proxyBenutzen) {
    const bool stored = co_await db_.holdsAutoProfile(profile);
    // A car without proxy that the database already holds is not written again; a proxy car is
    // always saved and uploaded.
    if (stored) co_return;
  }
  co_await saveAutoProfile(std::move(profile));
}

QCoro::Task<Result> AutoProfileRepository::trySaveAutoProfile(
    std::shared_ptr<AutoProfile> profile) {
  // Stamped before the local save, so the stored copy carries its own save time.
  profile->arbeitsdaten.letztesSpeichern = clock::now();
  const Result stored = co_await saveLocally(profile);
  // The local save's result is returned in both cases; an upload that is refused or throws only
  // writes a log entry.
  if (!profile->config.proxyBenutzen) co_return stored;
  try {
    const Result upload =
        co_await apiService_.updateClientToProxyConfig(profile->id, profile->clientToProxy());
    if (!upload.success) qCInfo(lcProxy) << "settings upload refused";
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "settings upload failed:" << e.what();
  }
  co_return stored;
}

QCoro::Task<std::shared_ptr<AutoProfile>> AutoProfileRepository::loadAutoProfile(std::string id) {
  auto stored = co_await db_.loadAutoProfile(id);
  if (!stored) co_return std::shared_ptr<AutoProfile>();
  auto local = std::make_shared<AutoProfile>(std::move(*stored));
  // The local copy is returned as it is when the API service is not initialized or the car does
  // not use the proxy.
  if (!apiService_.initialized() || !local->config.proxyBenutzen) co_return local;

  std::shared_ptr<AutoProfile> fromProxy;
  try {
    fromProxy = co_await fetchFromProxy(id);
    // The proxy copy is merged into the local object only when that has a connection log;
    // otherwise the proxy copy is used whole, with its own log.
    if (fromProxy && !local->logging.verbindungen.empty()) {
      takeProxyCopy(*local, *fromProxy);
      fromProxy = local;
    }
    if (fromProxy) co_await saveLocally(fromProxy);
  } catch (const std::exception& e) {
    // Any exception drops the proxy copy and falls back to the local object.
    qCInfo(lcProxy) << "proxy copy not taken:" << e.what();
    fromProxy = nullptr;
  }
  co_return fromProxy ? fromProxy : local;
}

QCoro::Task<> AutoProfileRepository::holeAutodatenSpeicherLokal(
    std::shared_ptr<AutoProfile> profile) {
  co_await fetchVehicle(profile);
  co_await saveLocally(profile);
}

QCoro::Task<Result> AutoProfileRepository::holeClientAutoDatenSpeicher(
    std::shared_ptr<AutoProfile> profile) {
  const Result fetched = co_await fetchVehicle(profile);
  if (profile->config.proxyBenutzen) {
    const Result upload =
        co_await apiService_.updateClientToProxyAutoInfos(profile->id, profile->autoInfos);
    // A refused upload returns early, before the proxy copy is taken and before the local save.
    if (!upload.success) co_return upload;
    const Result copy = co_await apiService_.getAutoProfile(profile->id);
    // Taking the copy replaces the status just fetched with the proxy's version of it.
    if (copy.success && copy.profile) takeProxyCopy(*profile, *copy.profile);
    lokaleDaten().letzteProxyAbfrage = clock::now();
    co_await db_.saveLokaleDaten(lokaleDaten());
  }
  co_await saveLocally(profile);
  // The cloud fetch's result is returned, whatever the proxy steps gave.
  co_return fetched;
}

QCoro::Task<> AutoProfileRepository::loadAllClientAutoProfile() {
  // A fresh list replaces state_.autoProfiles whole; anzeigeAutoProfile is not changed here and
  // keeps pointing at its object from the old list.
  auto loaded = co_await db_.loadAllAutoProfiles();
  std::vector<std::shared_ptr<AutoProfile>> list;
  for (auto& p : loaded) list.push_back(std::make_shared<AutoProfile>(std::move(p)));
  for (auto& profile : list) {
    // Cars without proxy are taken as stored and not saved again.
    if (!profile->config.proxyBenutzen) continue;
    auto fromProxy = co_await fetchFromProxy(profile->id);
    if (fromProxy) takeProxyCopy(*profile, *fromProxy);
    co_await saveLocally(profile);
  }
  state_.autoProfiles = std::move(list);
}

QCoro::Task<> AutoProfileRepository::loadAllClientProxyAutoProfiles() {
  const Result ids = co_await apiService_.getUserIds();
  if (!ids.success || !ids.vins) co_return;
  // Each proxy car the server lists is appended to the list in memory and saved; cars it cannot
  // return are skipped.
  for (const std::string& id : *ids.vins) {
    const Result copy = co_await apiService_.getAutoProfile(id);
    if (!copy.success || !copy.profile) continue;
    state_.autoProfiles.push_back(copy.profile);
    co_await saveLocally(copy.profile);
  }
  lokaleDaten().letzteProxyAbfrage = clock::now();
  co_await db_.saveLokaleDaten(lokaleDaten());
  lokaleDaten().tokenTime = clock::now();
  // Removes the placeholder car with the standard id from the database, the proxy and the list,
  // after the fetch time is saved and before the token time is saved.
  co_await killAutoProfile(std::string(AutoProfile::kStandardId));
  co_await db_.saveLokaleDaten(lokaleDaten());
  if (!state_.autoProfiles.empty()) {
    // The shown car becomes the first of the list when the list is not empty.
    state_.anzeigeAutoProfile = state_.autoProfiles.front();
  }
}

QCoro::Task<> AutoProfileRepository::deleteAutoProfile(std::string id) {
  co_await db_.deleteAutoProfile(id);
  // The local copy goes first; a proxy delete that throws is only logged.
  co_await deleteProxyAutoProfile(id);
}

QCoro::Task<> AutoProfileRepository::deleteProxyAutoProfile(std::string id) {
  try {
    co_await apiService_.deleteAuto(id);
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "proxy copy not deleted:" << e.what();
  }
}

QCoro::Task<> AutoProfileRepository::killAutoProfile(std::string id) {
  co_await deleteAutoProfile(id);
  // Leaves memory only after both deletes have run.
  std::erase_if(state_.autoProfiles, [&](const auto& p) { return p->id == id; });
}

QCoro::Task<> AutoProfileRepository::saveLocalData() {
  co_await db_.saveLokaleDaten(lokaleDaten());
}

QCoro::Task<> AutoProfileRepository::saveLokaleProfileDaten(std::shared_ptr<AutoProfile> profile,
                                                            LokaleProfileDaten daten) {
  co_await db_.saveLokaleProfileDaten(profile->id, std::move(daten));
}

QCoro::Task<std::optional<LokaleProfileDaten>> AutoProfileRepository::loadLokaleProfileDaten(
    std::shared_ptr<AutoProfile> profile) {
  co_return co_await db_.loadLokaleProfileDaten(profile->id);
}

void AutoProfileRepository::setLocalCompression(bool flag) {
  // Runs detached: the caller does not wait for the switch, and errors are reported under lcStore.
  detach(db_.setLocalCompressiondbCarData(flag), nullptr, "switching the compression", lcStore());
}

QCoro::Task<> AutoProfileRepository::deleteLocalDatabase() {
  co_await db_.deletDatabaseDbCarData();
  co_await db_.deletDatabaseDbConfig();
}

QCoro::Task<> AutoProfileRepository::changeProxyOnOff(std::shared_ptr<AutoProfile> profile) {
  // Switching off saves locally without uploading, since proxyBenutzen is already false; switching
  // on sends the profile to the proxy and saves nothing locally here.
  if (profile->config.proxyBenutzen) {
    profile->config.proxyBenutzen = false;
    co_await saveAutoProfile(profile);
    co_return;
  }
  profile->config.proxyBenutzen = true;
  co_await apiService_.putAutoProfile(*profile);
}

QCoro::Task<std::string> AutoProfileRepository::createProxyUser(
    std::shared_ptr<AutoProfile> profile) {
  const Result registration = co_await apiService_.registerDaciaUser(profile->daciaAnmeldedaten);
  // A failed registration returns the server's error text, or an empty string.
  if (!registration.success) co_return registration.error.value_or("");
  auto& account = proxyAccount();
  // The account takes the car's cloud login in memory only; nothing here saves it.
  account.dbUserName = profile->daciaAnmeldedaten.daciaName;
  account.dbPasswort = profile->daciaAnmeldedaten.daciaPasswort;
  // The result of the key update is not checked.
  co_await apiService_.updateApiKey(account.apiKey);
  co_return std::string("ok");
}

QCoro::Task<Result> AutoProfileRepository::testeProxyZugang() {
  try {
    const auto& account = proxyAccount();
    const Result login = co_await apiService_.loginUser(account.dbUserName, account.dbPasswort);
    if (login.success) co_return Result::ok("Proxy-Zugang erfolgreich.");
    // Any exception, including a missing proxy account, ends in the general failure message below.
    co_return Result::failed(login.error.value_or("Proxy-Zugangstest fehlgeschlagen."));
  } catch (const std::exception&) {
  }
  co_return Result::failed("Fehler bei der Kommunikation mit dem Proxy-Server");
}

QCoro::Task<Result> AutoProfileRepository::changeProxyPassword(std::string current) {
  // The server still knows the current password: sign in with it, so the change does not rest
  // on a token some earlier sign-in left in the secure store.
  ProxyServerGlobalConfig& account = proxyAccount();
  const std::string wanted = account.dbPasswort;
  account.dbPasswort = current;
  const Result login = co_await apiService_.initializeApiServiceIfNecessary(false);
  // The new password goes back into the account right after the sign-in, whether that succeeded or
  // not.
  account.dbPasswort = wanted;
  if (!login.success) {
    co_return Result::failed(login.error.value_or("Passwort ändern Fehlgeschlagen"));
  }
  const Result change = co_await apiService_.changePassword(wanted, current);
  if (!change.success) {
    co_return Result::failed(change.error.value_or("Passwort ändern Fehlgeschlagen"));
  }
  // Signs in again with the new password; this result is not checked.
  co_await apiService_.initializeApiServiceIfNecessary(false);
  co_return Result::ok("Passwort ändern ok.");
}

QCoro::Task<Result> AutoProfileRepository::updateProxyApiKey(ProxyServerGlobalConfig config) {
  const Result update = co_await apiService_.updateApiKey(config.apiKey);
  if (!update.success) {
    co_return Result::failed(update.error.value_or("api-Key ändern Fehlgeschlagen"));
  }
  // After a changed key the service is initialized again with true.
  co_await apiService_.initializeApiServiceIfNecessary(true);
  co_return Result::ok("api-Key ändern ok.");
}

QCoro::Task<Result> AutoProfileRepository::deleteProxyUserAccount() {
  const auto profiles = state_.autoProfiles;
  // Each car's proxy copy is deleted from a snapshot of the list, with failures only logged; the
  // local copies stay.
  for (const auto& profile : profiles) co_await deleteProxyAutoProfile(profile->id);
  const Result deleted = co_await apiService_.deleteUser();
  if (deleted.success) co_return Result::ok(deleted.message);
  // A failed result carries only the server's error.
  Result failed;
  failed.error = deleted.error;
  co_return failed;
}

QCoro::Task<> AutoProfileRepository::updateBenachrichtigungConfig() {
  // Uploads the device record's notification settings.
  co_await apiService_.updateBenachrichtigungConfig(lokaleDaten().benachrichtigungConfig);
}

QCoro::Task<> AutoProfileRepository::resetBenachrichtigungConfig() {
  co_await apiService_.resetBenachrichtigungConfig(lokaleDaten().benachrichtigungConfig);
}

}  // namespace voltaro
