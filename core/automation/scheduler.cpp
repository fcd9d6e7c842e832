/*
 * Fires the job at each minute start from a single-shot timer that is re-armed on every timeout.
 * fire() either starts runWhilePending detached or, while busy_, only sets pending_. The loop then
 * repeats the job while pending_ was set meanwhile. When the loop ends, it clears busy_ and
 * resumes the coroutines suspended in idle().
 */
#include "core/automation/scheduler.h"

#include <utility>

#include "core/automation/sequenzmanager.h"
#include "core/support/clock.h"
#include "core/support/detach.h"
#include "core/support/log_categories.h"

namespace voltaro {

MinuteScheduler::MinuteScheduler(Job job) : job_(std::move(job)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Arming before the job runs means the next timeout counts from this minute's start, not from
    // the job's end.
    armForNextMinute();
    fire();
  });
}

void MinuteScheduler::start() {
  armForNextMinute();
}

void MinuteScheduler::stop() {
  timer_.stop();
}

void MinuteScheduler::armForNextMinute() {
  const std::int64_t micros = clock::current().nowMicros();
  // At 12:00:42.300, intoMinute is 42.3 s and untilNext is 17.7 s, so the timer waits 17,705 ms.
  const std::int64_t intoMinute = micros % DateTime::kMicrosPerMinute;
  const std::int64_t untilNext = DateTime::kMicrosPerMinute - intoMinute;
  // A few milliseconds late rather than early, so the run sees the new minute.
  timer_.start(static_cast<int>(untilNext / 1000) + 5);
}

void MinuteScheduler::fire() {
  if (busy_) {
    pending_ = true;
    return;
  }
  detach(runWhilePending(), &timer_, "the minute run", lcCycle());
}

QCoro::Task<> MinuteScheduler::runWhilePending() {
  busy_ = true;
  do {
    pending_ = false;
    std::string failure;
    // The error text is kept and logged after the try, and the loop goes on, so a pending minute
    // still runs.
    try {
      co_await job_();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      qCWarning(lcCycle).noquote()
          << "run of this minute ended early:" << QString::fromStdString(failure);
    }
  } while (pending_);
  busy_ = false;
  // A waiter may end the scheduler's life: nothing of it is touched after the first resume.
  const auto waiters = std::exchange(idleWaiters_, {});
  for (const auto waiter : waiters) waiter.resume();
}

QCoro::Task<> MinuteScheduler::idle() {
  co_await Idle{*this};
}

MinuteScheduler::Job passForEveryCar(SequenzManager& manager, const CarList& cars) {
  return [&manager, &cars]() -> QCoro::Task<> {
    // The live list may change while a pass is awaited, so the loop iterates a copy.
    const CarList profiles = cars;
    for (const auto& profile : profiles) co_await manager.ablauf(profile);
  };
}

std::unique_ptr<MinuteScheduler> cronJobMinute(SequenzManager& manager, const CarList& cars) {
  auto scheduler = std::make_unique<MinuteScheduler>(passForEveryCar(manager, cars));
  scheduler->start();
  return scheduler;
}

}  // namespace voltaro
