/*
 * Decides whether the program gets a console and, if it opens one, points standard output and
 * error at it. Each system call goes through a table of callables, so tests can stand in for them
 * and check their order.
 */
#include "runner/win32/console.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>

#include <iostream>
#endif

namespace voltaro::win32 {

bool setUpConsole(const ConsoleCalls& calls) {
  // Attaching is tried first, so a program started from a console writes there; without a parent
  // console or a debugger, no console is opened.
  if (calls.attachToParentConsole() || !calls.debuggerPresent()) return false;
  if (!calls.allocateConsole()) return false;
  // When reopening a stream fails, its descriptor becomes a copy of standard output's instead.
  if (!calls.reopenOnConsole(stdout)) calls.copyStandardOutputTo(1);
  if (!calls.reopenOnConsole(stderr)) calls.copyStandardOutputTo(2);
  // Runs after both streams are redirected, so the C++ streams pick up the final descriptors.
  calls.resyncStreams();
  return true;
}

#ifdef _WIN32
bool setUpConsole() {
  return setUpConsole(ConsoleCalls{
      .attachToParentConsole = [] { return AttachConsole(ATTACH_PARENT_PROCESS) != 0; },
      .debuggerPresent = [] { return IsDebuggerPresent() != 0; },
      .allocateConsole = [] { return AllocConsole() != 0; },
      .reopenOnConsole =
          [](std::FILE* stream) {
            std::FILE* reopened = nullptr;
            // "CONOUT$" is the console's output device, so the stream now writes to the new
            // console.
            return freopen_s(&reopened, "CONOUT$", "w", stream) == 0;
          },
      .copyStandardOutputTo = [](int target) { _dup2(_fileno(stdout), target); },
      .resyncStreams =
          [] {
            std::ios::sync_with_stdio();
            std::cout.clear();
            std::cerr.clear();
          },
  });
}
#endif

}  // namespace voltaro::win32
