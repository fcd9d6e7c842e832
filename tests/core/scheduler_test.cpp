#include "core/automation/scheduler.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTimer>

#include "core/support/block_on.h"

namespace voltaro {
namespace {

using namespace std::chrono_literals;

// A job that stays busy across a wait, as a pass waiting for the car's cloud does.
struct WaitingJob {
  int started = 0;
  int ended = 0;
  MinuteScheduler::Job job() {
    return [this]() -> QCoro::Task<> {
      ++started;
      co_await QCoro::sleepFor(20ms);
      ++ended;
    };
  }
};

TEST(MinuteSchedulerTest, IdleEndsWithTheLastRunIncludingTheRememberedMinute) {
  WaitingJob counted;
  MinuteScheduler scheduler(counted.job());
  blockOn(scheduler.idle());  // nothing runs: idle at once

  scheduler.fire();
  scheduler.fire();  // falls due while the first run waits: remembered
  scheduler.fire();  // a further missed minute is dropped
  EXPECT_TRUE(scheduler.busy());
  blockOn(scheduler.idle());
  EXPECT_FALSE(scheduler.busy());
  EXPECT_EQ(counted.started, 2);
  EXPECT_EQ(counted.ended, 2);
}

TEST(MinuteSchedulerTest, EveryWaiterIsReleasedWhenTheRunEnds) {
  WaitingJob counted;
  MinuteScheduler scheduler(counted.job());
  scheduler.fire();
  bool firstReleased = false;
  // The coroutine keeps a reference to the lambda's captures: the lambda must outlive it.
  const auto waitForIdle = [&]() -> QCoro::Task<> {
    co_await scheduler.idle();
    firstReleased = true;
  };
  auto first = waitForIdle();
  blockOn(scheduler.idle());
  EXPECT_TRUE(firstReleased);
  EXPECT_EQ(counted.ended, 1);
}

}  // namespace
}  // namespace voltaro
