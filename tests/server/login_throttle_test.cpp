// The sign-in throttle on a clock the test moves, and the client address it counts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "server/client_address.h"
#include "server/login_throttle.h"

namespace voltaro::server {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One scripted action on the throttle. The wait stays 0 for Fail and Succeed, so only Wait steps
// move the clock.
struct Step {
  enum { Fail, Succeed, Wait } kind;
  std::string account;
  std::string address;
  milliseconds wait{0};
};

Step fail(const std::string& account, const std::string& address) {
  return {Step::Fail, account, address};
}
// The address is left empty because recordSuccess takes only the account.
Step succeed(const std::string& account) {
  return {Step::Succeed, account, ""};
}
Step wait(milliseconds time) {
  return {Step::Wait, "", "", time};
}

struct Expectation {
  std::string account;
  std::string address;
  // No value means the sign-in is allowed. Otherwise this is the wait still ahead, in whole
  // seconds.
  std::optional<seconds> refusal;
};

TEST(LoginThrottleTest, RefusesPerAccountAndPerAddressUntilTheWindowHasPassed) {
  // Three failures per account, five per address, within one minute.
  const ThrottleLimits limits{3, 5, seconds(60)};
  // In "the wait shrinks" case, the oldest failure is at 0 s, so the window ends at 60 s. The
  // check comes at 20.5 s, leaving 39.5 s, which is rounded up to 40. In "the longer of the two
  // waits" case, the address's window ends 30 s after the check and the account's 60 s after it. A
  // refusal covering both gives the 60, and one covering only the address gives the 30.
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<Expectation> expected;
  } cases[] = {
      {"below the account's limit",
       {fail("a", "ip1"), fail("a", "ip1")},
       {{"a", "ip1", std::nullopt}}},
      {"the account's limit, reached from several addresses",
       {fail("a", "ip1"), fail("a", "ip2"), fail("a", "ip3")},
       {{"a", "ip4", seconds(60)}, {"b", "ip1", std::nullopt}}},
      {"the address's limit, reached with several accounts",
       {fail("a", "ip1"), fail("b", "ip1"), fail("c", "ip1"), fail("d", "ip1"), fail("e", "ip1")},
       {{"z", "ip1", seconds(60)}, {"a", "ip2", std::nullopt}}},
      {"a success resets the account's count",
       {fail("a", "ip1"), fail("a", "ip1"), succeed("a"), fail("a", "ip1"), fail("a", "ip1")},
       {{"a", "ip2", std::nullopt}}},
      {"a success leaves the address's count",
       {fail("a", "ip1"), fail("b", "ip1"), fail("c", "ip1"), fail("d", "ip1"), succeed("d"),
        fail("e", "ip1")},
       {{"f", "ip1", seconds(60)}}},
      {"the wait shrinks with the time passed, rounded up to whole seconds",
       {fail("a", "ip1"), wait(milliseconds(20'500)), fail("a", "ip1"), fail("a", "ip1")},
       {{"a", "ip2", seconds(40)}}},
      {"the window has passed",
       {fail("a", "ip1"), fail("a", "ip1"), fail("a", "ip1"), wait(seconds(60))},
       {{"a", "ip1", std::nullopt}}},
      {"a failure after the window starts a new count",
       {fail("a", "ip1"), fail("a", "ip1"), wait(seconds(61)), fail("a", "ip1"), fail("a", "ip1")},
       {{"a", "ip1", std::nullopt}}},
      {"the longer of the two waits",
       {fail("b", "ip1"), fail("c", "ip1"), wait(seconds(30)), fail("a", "ip1"), fail("a", "ip1"),
        fail("a", "ip1")},
       {{"a", "ip1", seconds(60)}, {"z", "ip1", seconds(30)}, {"a", "ip2", seconds(60)}}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh throttle and a clock starting at the same fixed point, so no count
    // carries over between cases.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    LoginThrottle throttle(limits, [&now] { return now; });
    for (const Step& step : c.steps) {
      if (step.kind == Step::Fail) throttle.recordFailure(step.account, step.address);
      if (step.kind == Step::Succeed) throttle.recordSuccess(step.account);
      // The clock is moved after every step; only Wait steps add a non-zero time.
      now += step.wait;
    }
    // The throttle is only queried here, so the expectations do not change the counts. A wait of
    // exactly 60 s already lets the account in again.
    for (const Expectation& e : c.expected) {
      EXPECT_EQ(throttle.refusal(e.account, e.address), e.refusal)
          << c.what << ": " << e.account << " from " << e.address;
    }
  }
}

// The forwarded header is read only when the peer is trusted. It is then read from the right:
// trusted proxies and empty entries are skipped, and the first other entry, trimmed of spaces, is
// taken. With no such entry, the peer itself counts.
TEST(ClientAddressTest, TakesTheForwardedAddressOnlyFromATrustedProxy) {
  const std::vector<std::string> trusted = {"10.0.0.1", "10.0.0.2"};
  const struct {
    const char* peer;
    const char* forwardedFor;
    const char* expected;
  } cases[] = {
      {"203.0.113.9", "", "203.0.113.9"},
      {"203.0.113.9", "198.51.100.7", "203.0.113.9"},  // anybody can send the header
      {"10.0.0.1", "", "10.0.0.1"},
      {"10.0.0.1", "198.51.100.7", "198.51.100.7"},
      // The client's own entries come first; the proxy appended the address it saw.
      {"10.0.0.1", "1.1.1.1, 198.51.100.7", "198.51.100.7"},
      {"10.0.0.1", "1.1.1.1, 198.51.100.7, 10.0.0.2", "198.51.100.7"},  // two trusted proxies
      {"10.0.0.1", " 198.51.100.7 , ", "198.51.100.7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clientAddress(c.peer, c.forwardedFor, trusted), c.expected)
        << c.peer << " / " << c.forwardedFor;
  }
}

}  // namespace
}  // namespace voltaro::server
