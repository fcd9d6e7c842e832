/*
 * Holds the process-wide flush switch and the count of flushes, both relaxed atomics with no
 * ordering to other memory.
 */
#include "core/support/flush_switch.h"

#include <atomic>
#include <cstdint>

#include "core/support/files.h"

namespace voltaro::files {
namespace {

std::atomic<bool> flushToDisk{true};
std::atomic<std::uint64_t> flushes{0};

}  // namespace

void setFlushToDisk(bool on) {
  flushToDisk.store(on, std::memory_order_relaxed);
}

bool flushesToDisk() {
  return flushToDisk.load(std::memory_order_relaxed);
}

std::uint64_t flushCount() {
  return flushes.load(std::memory_order_relaxed);
}

bool detail::flushNow() {
  if (!flushesToDisk()) return false;
  // Counted before the flush itself, so a failed fsync still counts.
  flushes.fetch_add(1, std::memory_order_relaxed);
  return true;
}

}  // namespace voltaro::files
