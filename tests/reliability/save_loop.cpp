// A writer for the crash and concurrency tests: saves one car's full profile through the
// database service again and again and says on standard output what became of each save.
//
//   save_loop DATA_DIR PROFILE_ID WRITER COUNT
//
// The versions go on from the one found on disk; COUNT 0 saves until the process is killed.
// Lines: "ready N" once the stored version N (0 for none) is read, then per save "saved N" when
// version N landed or "locked N" when the store refused it for the lock of another writer.
// Exit codes: 0 done, 2 any other save failure, 3 a stored profile that does not load whole,
// 64 wrong arguments.
#include <QCoreApplication>
#include <iostream>
#include <string>

#include "core/core.h"
#include "core/support/block_on.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/reliability/versioned_profile.h"

namespace {

using voltaro::reliability::Version;

// Says `word` and the version on one line, flushed at once: the reader may kill us any moment.
void say(const std::string& word, int number) {
  std::cout << word << ' ' << number << std::endl;
}

bool isLockRefusal(const std::string& message) {
  return message.find("Could not acquire write lock") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::cerr << "usage: save_loop DATA_DIR PROFILE_ID WRITER COUNT\n";
    return 64;
  }
  const std::string id = argv[2];
  const int writer = std::stoi(argv[3]);
  const long count = std::stol(argv[4]);

  voltaro::InMemorySecureStorage secrets;
  voltaro::Core core(argv[1], secrets, "0");
  auto& database = core.database();

  const auto stored = voltaro::blockOn(database.loadAutoProfile(id));
  const auto storedVersion = stored ? voltaro::reliability::versionOf(*stored) : std::nullopt;
  if (stored && !storedVersion) return 3;
  int number = storedVersion ? storedVersion->number : 0;
  say("ready", number);

  for (long done = 0; count == 0 || done < count; ++done) {
    ++number;
    const auto profile = voltaro::reliability::versionedProfile(id, Version{writer, number});
    const voltaro::Result result = voltaro::blockOn(database.saveAutoProfile(profile));
    if (result.success) {
      say("saved", number);
    } else if (isLockRefusal(result.error.value_or(""))) {
      say("locked", number);
    } else {
      std::cerr << "save failed: " << result.error.value_or("") << '\n';
      return 2;
    }
  }
  return 0;
}
