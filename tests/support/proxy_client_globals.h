#pragma once

// What the proxy client reads from the globals: the app's build, the device's proxy account
// (address, name, password), its local data, and one car.
#include <memory>
#include <string>

#include "core/globals.h"

namespace voltaro::testing {

constexpr const char* kProxyTestCar = "VF1PROXY000000001";

// Installs them and answers the car (id kProxyTestCar), which is also the globals' only car.
inline std::shared_ptr<AutoProfile> installProxyClientGlobals(const std::string& address,
                                                              const std::string& user,
                                                              const std::string& password,
                                                              const std::string& build) {
  globals().appBuildNumber = build;
  auto account = std::make_shared<ProxyServerGlobalConfig>(ProxyServerGlobalConfig::create());
  account->dbAdresse = address;
  account->dbUserName = user;
  account->dbPasswort = password;
  globals().proxyServerGlobalConfig = account;
  globals().lokaleDaten = std::make_shared<LokaleDaten>(LokaleDaten::create());
  auto car = AutoProfile::createShared();
  car->id = kProxyTestCar;
  globals().autoProfiles = {car};
  return car;
}

}  // namespace voltaro::testing
