#pragma once

#include <QCoro/QCoroTask>
#include <QTimer>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "core/records/autoprofile.h"

namespace voltaro {

class SequenzManager;

// Runs a job at the start of every minute of the local clock. Runs never overlap: a minute
// that falls due while the job still runs is remembered (at most one) and run right after it;
// further missed minutes are dropped. An exception that escapes a run is reported and the
// next minute runs normally.
class MinuteScheduler {
 public:
  using Job = std::function<QCoro::Task<>()>;

  explicit MinuteScheduler(Job job);

  // Arms the timer for the next start of a minute (and every one after it).
  void start();
  void stop();

  // A minute has begun: runs the job, or remembers one run while it is busy. The timer calls
  // this; a simulation on virtual time calls it itself.
  void fire();

  bool busy() const { return busy_; }
  // Finishes when no run is going on or waiting: at once when idle, else as the last run ends.
  QCoro::Task<> idle();

 private:
  // Suspends its awaiter until the scheduler is idle.
  struct Idle {
    MinuteScheduler& scheduler;
    bool await_ready() const noexcept { return !scheduler.busy_; }
    void await_suspend(std::coroutine_handle<> waiter) { scheduler.idleWaiters_.push_back(waiter); }
    void await_resume() const noexcept {}
  };

  QCoro::Task<> runWhilePending();
  void armForNextMinute();

  Job job_;
  QTimer timer_;
  bool busy_ = false;
  bool pending_ = false;
  std::vector<std::coroutine_handle<>> idleWaiters_;
};

using CarList = std::vector<std::shared_ptr<AutoProfile>>;

// One minute's run: a pass of the cycle for every car of `cars` in list order (the list as it
// is when the run starts). Both must outlive the job.
MinuteScheduler::Job passForEveryCar(SequenzManager& manager, const CarList& cars);

// The minute tick of the program, started.
std::unique_ptr<MinuteScheduler> cronJobMinute(SequenzManager& manager, const CarList& cars);

}  // namespace voltaro
