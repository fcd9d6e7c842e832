#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/car_profiles.h"
#include "server/notifier.h"

namespace voltaro::server {

// The automation of every car an account runs through this server (its profile's
// "proxyBenutzen"): the program's own per-car cycle, run once a minute by the caller's
// scheduler, with the car cloud's sign-in data the device uploaded. Each account has its own
// instance of the program's core, working in a folder of its own under `workFolder` (the
// cycle's saves, the sign-in throttle, the note of a command given); after a pass the car's
// last saved state goes back into the database, merged with what devices or external requests
// wrote meanwhile, and the owner hears of what happened as the notification settings ask. An
// account's folder lives while the account has a car served here: the pass after its last one
// was switched off or deleted removes it.
class CarAutomation {
 public:
  using LogLine = std::function<void(const std::string&)>;

  CarAutomation(CarProfiles& profiles, Notifier& notifier, std::filesystem::path workFolder,
                LogLine log);
  ~CarAutomation();
  CarAutomation(const CarAutomation&) = delete;
  CarAutomation& operator=(const CarAutomation&) = delete;

  // One pass for every car served through this server, account by account. A failure of one
  // car's pass is logged and the next car's pass follows: one account's car cannot hold up
  // another's.
  QCoro::Task<> passForEveryCar();

 private:
  struct Account;
  Account& accountFor(const std::string& userName);
  // Answers whether the car is served through this server and had its pass.
  QCoro::Task<bool> passFor(ProfileKey key);
  QCoro::Task<> notifyOwner(std::string userName, AutoProfile before, AutoProfile after);
  // Drops the core and removes the folder of every account without a car served here.
  void forgetAccountsOtherThan(const std::set<std::string>& served);

  CarProfiles& profiles_;
  Notifier& notifier_;
  std::filesystem::path workFolder_;
  LogLine log_;
  std::map<std::string, std::unique_ptr<Account>> accounts_;
};

}  // namespace voltaro::server
