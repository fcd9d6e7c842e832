#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/json_form.h"
#include "core/support/proxy_routes.h"
#include "sim/sim_server.h"

namespace voltaro::sim {

// The requests the simulated proxy server tells apart; faults are set per route or for all.
using ProxyRoute = voltaro::ProxyRoute;

// One account as the server keeps it (without its password, which is stored hashed).
struct ProxyAccount {
  std::string userName;
  // The car login it was registered with; null for an account added by a test.
  Json registration;
  std::string apiKey;  // the last one uploaded; empty when none
  // The last notification settings uploaded through sync-token and reset-token.
  std::optional<Json> notificationSync;
  std::optional<Json> notificationReset;
};

// The proxy server's REST API in memory: accounts with salted SHA-256 password hashes, bearer
// tokens that expire on the shared clock, the car profiles of each account as the JSON the
// client sent, a minimum client build (426 below it), faults on demand and a request log;
// every member may be called from another thread while it serves.
// Faults: HttpStatus (an HTML page), NotJson (200 with HTML), MissingAttribute (a top-level key
// taken out of the JSON answer, e.g. "token" of a login) and Stall.
class ProxyServer : public SimServer {
 public:
  static constexpr const char* kUserExists = "Benutzer existiert bereits.";

  // Listens on `port`, or on a free one when it is 0; throws std::runtime_error when it cannot.
  explicit ProxyServer(int port = 0);
  ~ProxyServer() override;

  // Adds an account as a registration would, without a registration record; throws
  // std::invalid_argument when the user name is taken.
  void addAccount(const std::string& userName, const std::string& password);
  std::optional<ProxyAccount> account(const std::string& userName) const;
  std::vector<std::string> userNames() const;
  bool passwordMatches(const std::string& userName, const std::string& password) const;

  // The account's profiles: ids in the order of first upload, and each as stored.
  std::vector<std::string> profileIds(const std::string& userName) const;
  std::optional<Json> profile(const std::string& userName, const std::string& id) const;
  // Stores `profile` under its "id" as an upload would; throws std::out_of_range for an
  // unknown user.
  void putProfile(const std::string& userName, const Json& profile);

  // Requests whose "x-client-build" is below this (a missing or non-numeric header counts as
  // 0) get 426. Default 0: every build is served.
  void setMinClientBuild(long long build);
  // How long a login token is valid on the shared clock; default one hour.
  void setTokenLifetime(std::chrono::seconds lifetime);

  // A fault replaces the previous one of its route (or the one for all routes); a route's
  // own fault wins over the one for all. Changing or clearing a fault releases the requests
  // stalled on it.
  void setFault(ProxyRoute route, Fault fault);
  void setFaultForAll(Fault fault);
  void clearFault(ProxyRoute route);

 private:
  Routed route(const httplib::Request& req) override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voltaro::sim
