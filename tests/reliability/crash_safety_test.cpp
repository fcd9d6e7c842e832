// A writer killed with SIGKILL at random moments of its save loop never leaves a torn profile,
// and a lock it leaves behind blocks the next save for no longer than the lock period.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "core/support/clock.h"
#include "tests/reliability/reliability_support.h"
#include "tests/reliability/writer_process.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro::reliability {
namespace {

constexpr const char* kId = "VF1CRASH000000001";

// How often each outcome of a kill was seen, for the run's summary.
struct KillFigures {
  int runs = 0;
  int savesAcknowledged = 0;
  int landedUnacknowledged = 0;  // on disk but killed before it said so
  int locksLeft = 0;
  int temporariesLeft = 0;
};

// A lock left by the killed writer: once the lock period has passed on the clock, the next
// save takes it over and lands, and removes it.
void saveAfterLockPeriod(SimpleDataBaseService& database, const std::string& id, Version v) {
  const SimpleDataBase* store = blockOn(database.ensureDbCarDataInitialized());
  auto later = std::make_shared<ManualClock>(clock::now().addSeconds(store->lockSeconds() + 1));
  clock::install(later);
  const Result saved = blockOn(database.saveAutoProfile(versionedProfile(id, v)));
  clock::install(nullptr);
  EXPECT_TRUE(saved.success) << saved.error.value_or("");
}

TEST(CrashSafety, KilledWriterLeavesTheLastOrTheNextVersionWholeAndNoLastingLock) {
  const int runs = runLength("VOLTARO_CRASH_RUNS", 50);
  const int longestDelayMs = runLength("VOLTARO_CRASH_MAX_DELAY_MS", 120);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, longestDelayMs);

  testing::TempDataDir dir;
  KillFigures figures;
  int onDisk = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    WriterProcess writer(dir.root(), kId, 1, 0);
    ASSERT_TRUE(writer.waitUntilReady()) << writer.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    writer.killHard();
    const WriterReport report = writer.report();
    ASSERT_EQ(report.startedFrom, onDisk) << "the writer read the version left before";

    const StoredState stored = storedState(dir.database(), kId);
    const int acknowledged = report.lastSaved();
    ASSERT_TRUE(stored.present || acknowledged == 0) << "an acknowledged save is on disk";
    if (stored.present) {
      ASSERT_TRUE(stored.version) << "torn profile";
      EXPECT_EQ(stored.version->writer, 1);
      ASSERT_GE(stored.version->number, acknowledged) << "an acknowledged save was lost";
      ASSERT_LE(stored.version->number, acknowledged + 1) << "a version nobody wrote";
      onDisk = stored.version->number;
    }

    ++figures.runs;
    figures.savesAcknowledged += static_cast<int>(report.saved.size());
    figures.landedUnacknowledged += onDisk == acknowledged + 1 ? 1 : 0;
    if (std::filesystem::exists(lockFile(dir.root(), kId))) {
      ++figures.locksLeft;
      ASSERT_NO_FATAL_FAILURE(saveAfterLockPeriod(dir.database(), kId, Version{1, onDisk}));
      EXPECT_FALSE(std::filesystem::exists(lockFile(dir.root(), kId)));
    }
  }
  if (std::filesystem::exists(profileFolder(dir.root(), kId))) {
    figures.temporariesLeft = leftoverTemporaries(dir.root(), kId);
    // The next save clears what the killed writers left.
    ASSERT_NO_FATAL_FAILURE(saveAfterLockPeriod(dir.database(), kId, Version{1, onDisk}));
    EXPECT_EQ(leftoverTemporaries(dir.root(), kId), 0);
  }
  std::cout << "crash runs " << figures.runs << ", saves acknowledged " << figures.savesAcknowledged
            << ", landed but unacknowledged " << figures.landedUnacknowledged << ", locks left "
            << figures.locksLeft << ", temporary files left " << figures.temporariesLeft
            << ", last version " << onDisk << "\n";
  EXPECT_GT(figures.savesAcknowledged, 0) << "the kills came before any save";
}

}  // namespace
}  // namespace voltaro::reliability
