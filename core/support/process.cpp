#include "core/support/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <type_traits>

namespace voltaro::process {

static_assert(std::is_same_v<ProcessId, pid_t>);

ProcessId currentProcessId() {
  return ::getpid();
}

// Signal 0 only asks whether the process could be signalled: it fails with ESRCH when none has
// this id, with EPERM when it belongs to someone else.
bool processRunning(ProcessId id) {
  if (id <= 0) return false;
  return ::kill(id, 0) == 0 || errno != ESRCH;
}

}  // namespace voltaro::process
