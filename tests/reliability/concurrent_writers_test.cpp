// Two processes that save the same document at once: every save lands whole or is refused with
// the lock error, and the document loads whole at every moment in between.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "core/core.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/reliability/reliability_support.h"
#include "tests/reliability/writer_process.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro::reliability {
namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::HasSubstr;

// Both writers use this one id, so they contend for the same profile folder and lock file.
constexpr const char* kId = "VF1CONCUR00000001";

// The store's settings: the lock period as shipped, retries a tenth as long, so that a refused
// save does not keep the other writer idle for long.
void writeStoreSettings(const fs::path& dataDir) {
  // The settings file lives in the car-data folder, which must exist first; otherwise the ofstream
  // cannot open it and nothing is written.
  fs::create_directories(dataDir / SimpleDataBaseService::kDbCarData);
  std::ofstream(dataDir / SimpleDataBaseService::kDbCarData / "db_car_data.json")
      << R"({"compress":false,"lockSeconds":5,"maxRetries":3,"initialRetryDelayMs":20})";
}

TEST(ConcurrentWriters, EverySaveLandsWholeOrMeetsTheLockAndTheDocumentAlwaysLoads) {
  // Each writer makes 300 saves, unless VOLTARO_CONCURRENT_SAVES gives another count.
  const int saves = runLength("VOLTARO_CONCURRENT_SAVES", 300);
  testing::TempDataDir dir;
  writeStoreSettings(dir.root());
  // Both writers start here as child processes at nearly the same moment. Each one reads the
  // stored version before saving, so its numbering may continue from saves the other has already
  // landed.
  WriterProcess first(dir.root(), kId, 1, saves);
  WriterProcess second(dir.root(), kId, 2, saves);

  int loads = 0;
  int absent = 0;
  // Loads the document over and over while either writer runs; each finished() call also collects
  // that writer's output so far.
  while (!first.finished() || !second.finished()) {
    const StoredState stored = storedState(dir.database(), kId);
    // Nothing is stored until the first save lands, so such polls are only counted.
    if (!stored.present) {
      ++absent;
      continue;
    }
    // A present profile whose parts disagree yields no version, which means the loader saw a torn
    // write.
    ASSERT_TRUE(stored.version) << "torn profile after " << loads << " loads";
    ++loads;
  }
  ASSERT_EQ(first.exitCode(), 0) << first.errors();
  ASSERT_EQ(second.exitCode(), 0) << second.errors();
  const WriterReport a = first.report();
  const WriterReport b = second.report();
  // Each save is reported exactly once, as saved or as locked. Any other failure would have ended
  // the writer with exit code 2 and failed the checks above.
  EXPECT_EQ(a.saved.size() + a.locked.size(), static_cast<size_t>(saves));
  EXPECT_EQ(b.saved.size() + b.locked.size(), static_cast<size_t>(saves));

  const StoredState last = storedState(dir.database(), kId);
  ASSERT_TRUE(last.version);
  // Either writer may have landed last, so the document must equal one writer's last landed save.
  // lastSaved falls back to the version a writer started from if it landed nothing.
  EXPECT_THAT(*last.version, AnyOf(Version{1, a.lastSaved()}, Version{2, b.lastSaved()}))
      << "the last save that landed is the document";
  // Once both writers have exited, no lock file and no half-written ".save." temporary may remain.
  EXPECT_FALSE(fs::exists(lockFile(dir.root(), kId)));
  EXPECT_EQ(leftoverTemporaries(dir.root(), kId), 0);
  std::cout << "saves per writer " << saves << ": writer 1 landed " << a.saved.size() << ", locked "
            << a.locked.size() << "; writer 2 landed " << b.saved.size() << ", locked "
            << b.locked.size() << "; whole loads meanwhile " << loads << " (before the first save "
            << absent << ")\n";
}

// The home-screen button from two shells at once against one data folder.
class ConcurrentChargeStop : public ::testing::Test {
 protected:
  // Sets up one simulated account with the car, plus the settings file through which the CLI
  // reaches the simulated cloud.
  void SetUp() override {
    cloud.addAccount("owner@example.com", "geheim");
    cloud.addCar("owner@example.com", kVin, 64, true);
    cloud.writeSettingsFile(settings().string());
  }
  fs::path work() const { return tmp.root(); }
  fs::path data() const { return work() / "data"; }
  fs::path settings() const { return work() / "settings.json"; }
  // Builds a shell command line by joining the paths unquoted, so they must contain no spaces.
  std::string cli(const std::string& args) const {
    return std::string(VOLTARO_CLI_EXE) + " --data-dir " + data().string() + " --settings " +
           settings().string() + " " + args;
  }
  std::string read(const std::string& name) const { return testing::readBytes(work() / name); }

  // Runs `args` twice at the same moment; each run's exit code, standard output and error go
  // to files "<n>.rc", "<n>.out" and "<n>.err".
  void runTwiceAtOnce(const std::string& args) const {
    std::string script;
    // Each run is a backgrounded subshell that writes its exit status once the command ends; the
    // trailing wait holds system() until both runs finish.
    for (const char* n : {"1", "2"}) {
      const fs::path base = work() / n;
      script += "(" + cli(args) + " > " + base.string() + ".out 2> " + base.string() +
                ".err; echo $? > " + base.string() + ".rc) & ";
    }
    // The 0 checked here is the status of wait itself; each run's own status is read from its .rc
    // file.
    ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  }

  static constexpr const char* kVin = "VF1CLI0000000002";
  testing::TempDataDir tmp;
  sim::CarCloud cloud;
};

TEST_F(ConcurrentChargeStop, TwoStopsAtOnceEndWithALoadableProfile) {
  // Signs in once, with the password on standard input, so that both stop runs find the car's
  // credentials in the data folder.
  const std::string login = "echo geheim | " +
                            cli("login --car 1234 --name owner@example.com --vin " +
                                std::string(kVin) + " --country DE") +
                            " > /dev/null";
  ASSERT_EQ(std::system(login.c_str()), 0);

  constexpr int kRounds = 5;
  int stopsDone = 0;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_NO_FATAL_FAILURE(runTwiceAtOnce("charge stop --car " + std::string(kVin)));
    for (const char* n : {"1", "2"}) {
      const std::string rc = read(std::string(n) + ".rc");
      const std::string said = read(std::string(n) + ".out") + read(std::string(n) + ".err");
      // Each run must end with 0 and the stop message, or with 1 and the lock refusal; any other
      // exit code fails the round.
      ASSERT_THAT(rc, AnyOf("0\n", "1\n")) << said;
      if (rc == "0\n") {
        EXPECT_THAT(said, HasSubstr("Stopp-Button gedrückt"));
        ++stopsDone;
      } else {
        EXPECT_THAT(said, HasSubstr("Could not acquire write lock")) << "only the lock may refuse";
      }
    }
    // A fresh Core over the same data folder loads the profile after each round, showing that it
    // is whole and that its stored password still decrypts.
    InMemorySecureStorage secrets;
    Core reader(data(), secrets, "0");
    const auto profile = blockOn(reader.database().loadAutoProfile(kVin));
    ASSERT_TRUE(profile) << "round " << round;
    EXPECT_EQ(profile->id, kVin);
    EXPECT_EQ(profile->daciaAnmeldedaten.daciaPasswort, "geheim") << "the secret still decrypts";
  }
  // At least one of the ten stops (five rounds of two) must succeed, and no lock may outlast them.
  EXPECT_GT(stopsDone, 0);
  EXPECT_FALSE(fs::exists(lockFile(data(), kVin)));
}

}  // namespace
}  // namespace voltaro::reliability
