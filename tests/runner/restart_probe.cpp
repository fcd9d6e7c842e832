// Stands in for the program in the restart test: writes the process id of each run into the
// file named by its argument and starts itself again in place after its first run.
#include <unistd.h>

#include <fstream>
#include <string>

#include "runner/restart.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int runsBefore = 0;
  {
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);) ++runsBefore;
  }
  std::ofstream(argv[1], std::ios::app) << ::getpid() << "\n";
  return runsBefore == 0 ? voltaro::runner::restartInPlace(argv) : 0;
}
