#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/support/datetime.h"

namespace voltaro {

// The source of every "now" in the program. The system clock is the default; tests and the
// simulation install a manual clock and move it forward, so a whole night runs in a second.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMicros() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowMicros() const override;
};

// A clock that stands still until it is set or advanced. Safe to read from another thread
// (the simulated cloud answers from its own).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start) : micros_(start.microsSinceEpoch()) {}
  std::int64_t nowMicros() const override { return micros_.load(); }
  void set(DateTime t) { micros_ = t.microsSinceEpoch(); }
  void advanceSeconds(std::int64_t s) { micros_ += s * DateTime::kMicrosPerSecond; }
  void advanceMinutes(std::int64_t m) { micros_ += m * DateTime::kMicrosPerMinute; }

 private:
  std::atomic<std::int64_t> micros_;
};

namespace clock {

// The clock in use; installing nullptr goes back to the system clock.
void install(std::shared_ptr<Clock> clock);
const Clock& current();

// The current local date-time with microsecond resolution.
DateTime now();

}  // namespace clock
}  // namespace voltaro
