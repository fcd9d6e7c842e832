#pragma once

// The two proxy servers the client is tested against: the simulated one inside the test and
// voltaro-server as a separate program on its own test database. A test reaches the server's
// side only through this, so the same test runs against both.
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/account_store.h"
#include "server/car_profiles.h"
#include "server/database_location.h"
#include "server/external_control.h"
#include "server/password_hash.h"
#include "server/secret_sealer.h"
#include "sim/proxy_server.h"
#include "tests/server/server_process.h"

namespace voltaro::testing {

enum class ProxyKind { Simulated, OwnServer };

inline void PrintTo(ProxyKind kind, std::ostream* out) {
  *out << (kind == ProxyKind::Simulated ? "the simulated proxy" : "voltaro-server");
}

// The notification settings the server keeps of an account: the devices' current ones and those
// they reset to (none until uploaded).
struct ServerSideNotifications {
  std::optional<Json> sync;
  std::optional<Json> reset;
};

class ProxyBackend {
 public:
  virtual ~ProxyBackend() = default;
  virtual std::string baseUrl() const = 0;
  virtual bool hasAccount(const std::string& user) = 0;
  virtual ServerSideNotifications notifications(const std::string& user) = 0;
  // Whether `key` is the account's API key as the last upload set it.
  virtual bool apiKeyIs(const std::string& user, const std::string& key) = 0;
  virtual bool passwordMatches(const std::string& user, const std::string& password) = 0;
  virtual std::vector<std::string> profileIds(const std::string& user) = 0;
  virtual std::optional<Json> profile(const std::string& user, const std::string& id) = 0;
  // How many requests of `method` whose path contains `pathPart` (plain characters only) the
  // server has answered so far.
  virtual size_t answered(const std::string& method, const std::string& pathPart) = 0;
  // From now on, clients older than `build` are sent away with 426.
  virtual void requireClientBuild(long long build) = 0;
};

class SimulatedProxy : public ProxyBackend {
 public:
  std::string baseUrl() const override { return server_.baseUrl(); }
  bool hasAccount(const std::string& user) override { return server_.account(user).has_value(); }
  ServerSideNotifications notifications(const std::string& user) override {
    const auto a = server_.account(user);
    return a ? ServerSideNotifications{a->notificationSync, a->notificationReset}
             : ServerSideNotifications{};
  }
  bool apiKeyIs(const std::string& user, const std::string& key) override {
    const auto a = server_.account(user);
    return a && a->apiKey == key;
  }
  bool passwordMatches(const std::string& user, const std::string& password) override {
    return server_.passwordMatches(user, password);
  }
  std::vector<std::string> profileIds(const std::string& user) override {
    return server_.profileIds(user);
  }
  std::optional<Json> profile(const std::string& user, const std::string& id) override {
    return server_.profile(user, id);
  }
  size_t answered(const std::string& method, const std::string& pathPart) override {
    size_t count = 0;
    for (const auto& r : server_.requests()) {
      if (r.method == method && r.target.find(pathPart) != std::string::npos) ++count;
    }
    return count;
  }
  void requireClientBuild(long long build) override { server_.setMinClientBuild(build); }

 private:
  sim::ProxyServer server_;
};

class OwnServer : public ProxyBackend {
 public:
  std::string baseUrl() const override { return process_.baseUrl(); }
  bool hasAccount(const std::string& user) override { return store().account(user).has_value(); }
  ServerSideNotifications notifications(const std::string& user) override {
    return {store().notificationSettings(user, server::NotificationSlot::Sync),
            store().notificationSettings(user, server::NotificationSlot::Reset)};
  }
  // The server keeps only a digest of the key.
  bool apiKeyIs(const std::string& user, const std::string& key) override {
    const auto owners = store().accountsWithApiKey(server::storedApiKey(key));
    return std::find(owners.begin(), owners.end(), user) != owners.end();
  }
  bool passwordMatches(const std::string& user, const std::string& password) override {
    const auto a = store().account(user);
    return a && server::passwordMatches(a->passwordHash, password);
  }
  std::vector<std::string> profileIds(const std::string& user) override {
    return store().profileIds(user);
  }
  // In clear, as the server hands it to a device (its database keeps the secrets sealed).
  std::optional<Json> profile(const std::string& user, const std::string& id) override {
    if (!sealer_) {
      sealer_ = std::make_unique<server::SecretSealer>(
          server::SecretSealer::fromKeyFile(process_.besideDatabase(".data-key")));
    }
    return server::CarProfiles(store(), *sealer_).profile(user, id);
  }
  // Read from the server's request lines ("METHOD /path STATUS").
  size_t answered(const std::string& method, const std::string& pathPart) override {
    std::istringstream lines(process_.log());
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(method + " /", 0) == 0 && line.find(pathPart) != std::string::npos) ++count;
    }
    return count;
  }
  void requireClientBuild(long long build) override {
    process_.restartWith({"--min-client-build", std::to_string(build)});
  }

 private:
  // The server's own database, read beside the running program.
  server::AccountStore& store() {
    if (!store_) {
      store_ = std::make_unique<server::AccountStore>(
          server::parseDatabaseLocation(process_.database().argument));
    }
    return *store_;
  }

  ServerProcess process_;
  std::unique_ptr<server::AccountStore> store_;
  std::unique_ptr<server::SecretSealer> sealer_;
};

inline std::unique_ptr<ProxyBackend> makeProxyBackend(ProxyKind kind) {
  if (kind == ProxyKind::Simulated) return std::make_unique<SimulatedProxy>();
  return std::make_unique<OwnServer>();
}

inline std::string proxyKindName(const ::testing::TestParamInfo<ProxyKind>& info) {
  return info.param == ProxyKind::Simulated ? "SimulatedProxy" : "OwnServer";
}

}  // namespace voltaro::testing
