#include "core/support/process.h"

#include <windows.h>

namespace voltaro::process {

ProcessId currentProcessId() {
  return ::GetCurrentProcessId();
}

// A process that has ended stays openable while someone holds a handle to it, so the handle's
// state decides, not only whether it opens; an exit code cannot tell (a process may end with
// STILL_ACTIVE's value). No process has the id when opening it is refused as an invalid
// parameter; any other refusal (access denied) means it exists.
bool processRunning(ProcessId id) {
  if (id == 0) return false;
  const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
  if (handle == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  ::CloseHandle(handle);
  return running;
}

}  // namespace voltaro::process
