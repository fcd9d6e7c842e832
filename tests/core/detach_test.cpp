// Tasks started without waiting for them: their failures are reported, never lost, and nothing
// is reported to an object that is gone.
#include "core/support/detach.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "core/support/log_categories.h"
#include "tests/support/wait_until.h"

namespace voltaro {
namespace {

using namespace std::chrono_literals;

// Fails after a short wait, so the caller has moved on when the failure comes.
QCoro::Task<> failLater(bool& ran) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(20ms);
  co_await timer;
  ran = true;
  throw std::runtime_error("disk full");
}

TEST(Detach, AFailureReachesTheHandlerWhileTheContextLives) {
  QObject context;
  bool ran = false;
  std::string reported;
  detach(failLater(ran), &context, "saving", lcStore(),
         [&](const std::string& message) { reported = message; });
  EXPECT_TRUE(reported.empty()) << "the caller goes on at once";
  ASSERT_TRUE(testing::waitUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(reported, "disk full");
}

TEST(Detach, TheTaskRunsOnButAGoneContextHearsNothing) {
  auto context = std::make_unique<QObject>();
  bool ran = false;
  bool reported = false;
  detach(failLater(ran), context.get(), "saving", lcStore(),
         [&](const std::string&) { reported = true; });
  context.reset();
  ASSERT_TRUE(testing::waitUntil([&] { return ran; }));
  testing::waitUntil([] { return false; }, 50ms);
  EXPECT_FALSE(reported);
}

TEST(Detach, WithoutAContextTheFailureBelongsToTheProcess) {
  bool ran = false;
  bool reported = false;
  detach(failLater(ran), nullptr, "saving", lcStore(),
         [&](const std::string&) { reported = true; });
  ASSERT_TRUE(testing::waitUntil([&] { return reported; }));
}

}  // namespace
}  // namespace voltaro
