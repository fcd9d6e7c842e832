#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace voltaro::server {

// How many failed sign-ins an account (from any address) and an address (for any account) may
// have within one window before further attempts are refused until the window has passed.
struct ThrottleLimits {
  int accountFailures = 5;
  // Higher than the account's: several owners may share one address behind a home router.
  int addressFailures = 20;
  std::chrono::seconds window{15 * 60};
};

// Counts failed sign-ins per account name and per client address. A window starts with the
// first failure it counts and ends `window` later; a success resets the account's count but not
// the address's, so signing in to one's own account does not reopen guessing at others.
// Safe to call from any thread.
class LoginThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit LoginThrottle(ThrottleLimits limits, Clock clock = std::chrono::steady_clock::now);

  // How long the account or the address must wait before its next attempt; none when it may
  // try now.
  std::optional<std::chrono::seconds> refusal(const std::string& account,
                                              const std::string& address);
  void recordFailure(const std::string& account, const std::string& address);
  void recordSuccess(const std::string& account);

 private:
  struct Window {
    std::chrono::steady_clock::time_point start;
    int failures = 0;
  };
  using Windows = std::unordered_map<std::string, Window>;

  std::optional<std::chrono::seconds> waitFor(Windows& windows, const std::string& key, int limit,
                                              std::chrono::steady_clock::time_point now);
  void count(Windows& windows, const std::string& key, std::chrono::steady_clock::time_point now);
  void forgetPassedWindows(Windows& windows, std::chrono::steady_clock::time_point now);

  ThrottleLimits limits_;
  Clock clock_;
  std::mutex mutex_;
  Windows accounts_;
  Windows addresses_;
};

}  // namespace voltaro::server
