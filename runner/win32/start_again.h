#pragma once

namespace voltaro::win32 {

// Starts a new process of this program with the command line it was started with; false when
// it could not be started.
bool startAgain();

}  // namespace voltaro::win32
