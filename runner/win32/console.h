#pragma once

#include <cstdio>
#include <functional>

namespace voltaro::win32 {

// The system calls the console set-up makes, so its order can be followed without a console.
struct ConsoleCalls {
  std::function<bool()> attachToParentConsole;
  std::function<bool()> debuggerPresent;
  std::function<bool()> allocateConsole;
  // Reopens the standard stream onto the new console; false when that fails.
  std::function<bool(std::FILE* stream)> reopenOnConsole;
  // Makes descriptor `target` (1 or 2) a copy of standard output's descriptor.
  std::function<void(int target)> copyStandardOutputTo;
  // Lets the C++ streams and the UI toolkit's output follow the reopened standard streams.
  std::function<void()> resyncStreams;
};

// Started from a console, the program writes to it; started under a debugger without one, it
// opens a new console and sends standard output and error there; otherwise no console. Answers
// whether a new console was opened.
bool setUpConsole(const ConsoleCalls& calls);

#ifdef _WIN32
// The set-up above with the real console functions.
bool setUpConsole();
#endif

}  // namespace voltaro::win32
