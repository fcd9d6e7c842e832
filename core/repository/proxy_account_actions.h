#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"

namespace voltaro {

// What an operation on the proxy account tells the owner: the server form shows it as a dialog
// with this title and message, the command-line client prints it; `success` tells which it was.
struct ProxyAccountOutcome {
  bool success = false;
  std::string title;
  std::string message;
};

// The steps of the server form's handlers that the form and the command-line client share: each
// talks to the proxy server through the repository, writes what it changes into the account
// record (`state.proxyServerGlobalConfig`) and the cars, and answers what the owner is told.
class ProxyAccountActions {
 public:
  ProxyAccountActions(AutoProfileRepository& repository, Globals& state)
      : repository_(repository), state_(state) {}

  // "User Anlegen": the car's sign-in data become the proxy account. An account that exists
  // already counts as created (an installation may adopt it). On success the account record is
  // marked created; nothing is saved yet.
  QCoro::Task<ProxyAccountOutcome> createUser(std::shared_ptr<AutoProfile> car);

  // A sign-in with the account's user name and password.
  QCoro::Task<ProxyAccountOutcome> testLogin();

  // A second device, once its sign-in succeeded: every car of the account is loaded (the first
  // becomes the shown car), and the account record is marked created and saved.
  QCoro::Task<ProxyAccountOutcome> pairSecondDevice();

  // The proxy switch of one car: a car served by the proxy is switched off; any other is
  // switched on and uploaded whole, but only once the account exists (`userCreated`). The car
  // is saved either way.
  QCoro::Task<ProxyAccountOutcome> switchProxy(std::shared_ptr<AutoProfile> car, bool userCreated);

  // Changes the account's password at the server from `current` to the record's password. A
  // refused change puts `restoreTo` back into the record; the record is saved in both cases.
  QCoro::Task<ProxyAccountOutcome> changePassword(std::string current, std::string restoreTo);

  // Deletes every car on the server, then the account. On success no car uses the proxy any
  // more (each is saved) and the account record is no longer marked created (not saved).
  QCoro::Task<ProxyAccountOutcome> deleteAccount();

 private:
  ProxyServerGlobalConfig& account() { return *state_.proxyServerGlobalConfig; }

  AutoProfileRepository& repository_;
  Globals& state_;
};

}  // namespace voltaro
