#include "runner/restart.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include "runner/win32/start_again.h"
#else
#include <unistd.h>
#endif

namespace voltaro::runner {

int restartInPlace(char** argv) {
#ifdef _WIN32
  (void)argv;
  if (win32::startAgain()) return 0;
  std::cerr << "voltaro: cannot start again" << std::endl;
#else
  ::execv("/proc/self/exe", argv);
  ::execvp(argv[0], argv);  // without /proc: the program by the name it was started with
  std::cerr << "voltaro: cannot start again: " << std::strerror(errno) << std::endl;
#endif
  return 1;
}

}  // namespace voltaro::runner
