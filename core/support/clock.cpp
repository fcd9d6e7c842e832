/*
 * Supplies the current time through one process-wide clock slot. The slot starts as the system
 * clock, and install can swap it. now turns each reading into a local DateTime.
 */
#include "core/support/clock.h"

#include <chrono>

namespace voltaro {

std::int64_t SystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

namespace clock {
namespace {
std::shared_ptr<Clock>& slot() {
  static std::shared_ptr<Clock> installed = std::make_shared<SystemClock>();
  return installed;
}
}  // namespace

void install(std::shared_ptr<Clock> clock) {
  // Installing nullptr puts a fresh SystemClock back, so current() never dereferences an empty
  // slot.
  slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

const Clock& current() {
  return *slot();
}

DateTime now() {
  return DateTime(current().nowMicros(), false);
}

}  // namespace clock
}  // namespace voltaro
