#pragma once

#include <cstdint>

namespace voltaro::process {

// A process's id as the system gives it: pid_t on POSIX systems, a DWORD on Windows.
#if defined(_WIN32)
using ProcessId = std::uint32_t;
#else
using ProcessId = std::int32_t;
#endif

// The id of this process.
ProcessId currentProcessId();

// Whether a process with this id runs on this machine. A process that runs but may not be
// looked at (another user's) counts as running; an id that can name no single process (0 or
// below) as not running.
bool processRunning(ProcessId id);

}  // namespace voltaro::process
