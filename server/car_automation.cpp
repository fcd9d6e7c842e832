#include "server/car_automation.h"

#include <sodium.h>

#include <vector>

#include "core/core.h"
#include "core/support/settings.h"
#include "server/profile_merge.h"

namespace voltaro::server {
namespace {

// The core's proxy client needs a secure store for its token. The server's core never talks to
// a proxy server (see Account), so nothing is ever kept here.
class NoSecureStorage final : public SecureStorageInterface {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  QCoro::Task<> write(std::string, std::string) override { co_return; }
  QCoro::Task<> remove(std::string) override { co_return; }
  QCoro::Task<> deleteAll() override { co_return; }
};

// An account's folder: named by a digest of the user name, which may hold any character.
std::string folderNameFor(const std::string& userName) {
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(userName.data()),
                     userName.size(), nullptr, 0);
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// The owner's notification settings: the last ones a device synchronised, else those of a
// reset, else none wanted.
BenachrichtigungConfig notificationSettingsOf(AccountStore& store, const std::string& userName) {
  for (const NotificationSlot slot : {NotificationSlot::Sync, NotificationSlot::Reset}) {
    const auto uploaded = store.notificationSettings(userName, slot);
    if (!uploaded) continue;
    try {
      return BenachrichtigungConfig::fromJson(*uploaded);
    } catch (const std::exception&) {
      continue;
    }
  }
  return BenachrichtigungConfig::create();
}

}  // namespace

// The program's core for one account. The server is this core's proxy server: the core's
// proxy address is the placeholder that stands for "none", so the cycle's saves of a car served
// by the proxy stay in the account's folder and never go out as uploads.
struct CarAutomation::Account {
  explicit Account(const std::filesystem::path& folder) : core(folder, storage, "server", state) {
    state.client = Programmart::PC;
    auto proxy = std::make_shared<ProxyServerGlobalConfig>(ProxyServerGlobalConfig::create());
    proxy->dbAdresse = serviceSettings().proxyPlaceholderAddress;
    state.proxyServerGlobalConfig = proxy;
  }

  NoSecureStorage storage;
  Globals state;
  Core core;
};

CarAutomation::CarAutomation(CarProfiles& profiles, Notifier& notifier,
                             std::filesystem::path workFolder, LogLine log)
    : profiles_(profiles),
      notifier_(notifier),
      workFolder_(std::move(workFolder)),
      log_(std::move(log)) {}

CarAutomation::~CarAutomation() = default;

CarAutomation::Account& CarAutomation::accountFor(const std::string& userName) {
  auto& account = accounts_[userName];
  if (!account) account = std::make_unique<Account>(workFolder_ / folderNameFor(userName));
  return *account;
}

QCoro::Task<> CarAutomation::passForEveryCar() {
  int cars = 0;
  std::set<std::string> served;
  for (const ProfileKey& key : profiles_.store().allProfiles()) {
    if (!co_await passFor(key)) continue;
    ++cars;
    served.insert(key.userName);
  }
  forgetAccountsOtherThan(served);
  log_("automation: pass over " + std::to_string(cars) + " car(s) done");
}

void CarAutomation::forgetAccountsOtherThan(const std::set<std::string>& served) {
  std::erase_if(accounts_, [&](const auto& account) { return !served.contains(account.first); });
  std::set<std::string> kept;
  for (const std::string& userName : served) kept.insert(folderNameFor(userName));
  std::vector<std::filesystem::path> gone;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(workFolder_, failed)) {
    if (!kept.contains(entry.path().filename().string())) gone.push_back(entry.path());
  }
  for (const auto& folder : gone) {
    if (std::filesystem::remove_all(folder, failed) == static_cast<std::uintmax_t>(-1)) {
      log_("automation: cannot remove " + folder.string());
    }
  }
}

QCoro::Task<bool> CarAutomation::passFor(ProfileKey key) {
  const auto base = profiles_.profile(key.userName, key.id);
  if (!base) co_return false;
  std::shared_ptr<AutoProfile> profile;
  try {
    profile = std::make_shared<AutoProfile>(AutoProfile::fromJson(*base));
  } catch (const std::exception&) {
    log_("automation: profile " + key.id + " unreadable, left out");
    co_return false;
  }
  if (!profile->config.proxyBenutzen) co_return false;

  const AutoProfile before = *profile;
  Account& account = accountFor(key.userName);
  account.state.autoProfiles = {profile};
  account.state.anzeigeAutoProfile = profile;
  SimpleDataBaseService& work = account.core.database();
  // The pass starts from the database's copy; what it saves is what goes back.
  co_await work.saveAutoProfile(profile);
  std::string failure;
  try {
    co_await account.core.sequenzManager().ablauf(profile);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) log_("automation: pass of " + key.id + " ended early: " + failure);

  const auto saved = co_await work.loadAutoProfile(key.id);
  if (!saved) co_return true;
  const Json ours = saved->toJson();
  profiles_.update(key.userName, key.id, [&](std::optional<Json> theirs) -> std::optional<Json> {
    // A car deleted meanwhile stays deleted.
    if (!theirs) return std::nullopt;
    return mergeChanges(*base, *theirs, ours);
  });
  co_await notifyOwner(key.userName, before, *saved);
  co_return true;
}

QCoro::Task<> CarAutomation::notifyOwner(std::string userName, AutoProfile before,
                                         AutoProfile after) {
  const BenachrichtigungConfig settings = notificationSettingsOf(profiles_.store(), userName);
  for (const CarEvent event : carEvents(before, after)) {
    if (!notificationWanted(event, settings)) continue;
    co_await notifier_.notify(notificationFor(userName, after, event));
  }
}

}  // namespace voltaro::server
