#include "server/login_throttle.h"

#include <algorithm>

namespace voltaro::server {
namespace {

// Beyond this many windows kept, the passed ones are dropped: guessing with ever new names or
// addresses must not fill the memory.
constexpr size_t kWindowsBeforeSweep = 10'000;

std::chrono::seconds wholeSecondsUpward(std::chrono::steady_clock::duration left) {
  return std::max(std::chrono::ceil<std::chrono::seconds>(left), std::chrono::seconds(1));
}

}  // namespace

LoginThrottle::LoginThrottle(ThrottleLimits limits, Clock clock)
    : limits_(limits), clock_(std::move(clock)) {}

std::optional<std::chrono::seconds> LoginThrottle::refusal(const std::string& account,
                                                           const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto now = clock_();
  const auto accountWait = waitFor(accounts_, account, limits_.accountFailures, now);
  const auto addressWait = waitFor(addresses_, address, limits_.addressFailures, now);
  if (!accountWait) return addressWait;
  if (!addressWait) return accountWait;
  return std::max(*accountWait, *addressWait);
}

void LoginThrottle::recordFailure(const std::string& account, const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto now = clock_();
  count(accounts_, account, now);
  count(addresses_, address, now);
}

void LoginThrottle::recordSuccess(const std::string& account) {
  std::lock_guard lock(mutex_);
  accounts_.erase(account);
}

std::optional<std::chrono::seconds> LoginThrottle::waitFor(
    Windows& windows, const std::string& key, int limit,
    std::chrono::steady_clock::time_point now) {
  const auto it = windows.find(key);
  if (it == windows.end()) return std::nullopt;
  const auto end = it->second.start + limits_.window;
  if (now >= end) {
    windows.erase(it);
    return std::nullopt;
  }
  if (it->second.failures < limit) return std::nullopt;
  return wholeSecondsUpward(end - now);
}

void LoginThrottle::count(Windows& windows, const std::string& key,
                          std::chrono::steady_clock::time_point now) {
  if (windows.size() >= kWindowsBeforeSweep) forgetPassedWindows(windows, now);
  auto [it, fresh] = windows.try_emplace(key, Window{now, 0});
  if (!fresh && now >= it->second.start + limits_.window) it->second = Window{now, 0};
  ++it->second.failures;
}

void LoginThrottle::forgetPassedWindows(Windows& windows,
                                        std::chrono::steady_clock::time_point now) {
  std::erase_if(windows,
                [&](const auto& entry) { return now >= entry.second.start + limits_.window; });
}

}  // namespace voltaro::server
