#pragma once

namespace voltaro::runner {

// Starts the program again with the arguments it was started with (`argv`, as main got it),
// once everything of the first run is gone. On Linux the process image is replaced and the
// process id stays, so whoever waits on the program (a script, a service manager) keeps
// waiting through the restart; on Windows a new process is started. Returns only when that
// failed, with the exit code to end with (the reason is on the error stream).
int restartInPlace(char** argv);

}  // namespace voltaro::runner
