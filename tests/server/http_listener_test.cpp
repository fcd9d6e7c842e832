// The HTTP listener ends when told to, also when the stop comes before serving has begun or
// while it begins, as a stop signal right after the server's start does.
#include "server/http_listener.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "server/car_profiles.h"
#include "server/database_location.h"
#include "server/login_throttle.h"
#include "server/proxy_api.h"
#include "server/secret_sealer.h"
#include "server/token_signer.h"

namespace voltaro::server {
namespace {

class HttpListenerTest : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return folder.filePath(name).toStdString(); }

  // Serves in a thread of its own; true when serving ended within ten seconds. A listener that
  // never ends is left to the end of the test program.
  static bool servingEnds(HttpListener& listener, const std::function<void()>& meanwhile) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread serving([&listener, ended] {
      listener.serve();
      *ended = true;
    });
    meanwhile();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!*ended && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!*ended) {
      serving.detach();
      return false;
    }
    serving.join();
    return true;
  }

  QTemporaryDir folder;
  AccountStore store{parseDatabaseLocation(file("server.sqlite"))};
  SecretSealer sealer = SecretSealer::fromKeyFile(file("server.data-key"));
  CarProfiles profiles{store, sealer};
  TokenSigner signer{"http-listener-test-key-0123456789", std::chrono::hours(1)};
  LoginThrottle throttle{ThrottleLimits{}};
  ProxyApi api{profiles, signer, throttle, 0};
};

TEST_F(HttpListenerTest, AStopBeforeServingBeginsEndsItAtOnce) {
  HttpListener listener(api, HttpLimits{}, std::nullopt, {}, [](const std::string&) {});
  ASSERT_TRUE(listener.bind("127.0.0.1", 0));
  listener.stop();
  EXPECT_TRUE(servingEnds(listener, [] {}));
}

// The stop races the start of serving: each round gives it another moment.
TEST_F(HttpListenerTest, AStopWhileServingBeginsEndsIt) {
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    HttpListener listener(api, HttpLimits{}, std::nullopt, {}, [](const std::string&) {});
    ASSERT_TRUE(listener.bind("127.0.0.1", 0));
    ASSERT_TRUE(servingEnds(listener, [&listener, round] {
      std::this_thread::sleep_for(std::chrono::microseconds(round * 20));
      listener.stop();
    }));
  }
}

}  // namespace
}  // namespace voltaro::server
