// The file and process layer against the real system: built with the suite here, and
// cross-built for Windows and run under Wine (scripts/win32-tests.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>

#include "core/support/files.h"
#include "core/support/process.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace voltaro {
namespace {

namespace fs = std::filesystem;

// A scratch folder of each test's own, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() /
              ("voltaro-files-" + std::to_string(process::currentProcessId()) + "-" +
               std::to_string(stamp));
    files::createFolders(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  size_t entriesInFolder() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

// More than one read's worth, with a NUL byte and UTF-8 in it.
std::string largeContent() {
  std::string bytes = "{\"vin\":\"VF1\xc3\x84\"}";
  bytes.push_back('\0');
  bytes.append(200000, 'x');
  return bytes;
}

TEST_F(FilesTest, DurableWriteReadsBackAndTruncates) {
  const fs::path nested = folder_ / "voltaro_db" / u8"Ladeprogramm \u00c4\u00df";
  files::createFolders(nested);
  files::createFolders(nested);  // existing folders are no failure
  const fs::path document = nested / u8"auto_\u00fc.json";

  files::writeDurably(document, largeContent());
  EXPECT_EQ(files::readAll(document), largeContent());
  files::writeDurably(document, "{}");
  EXPECT_EQ(files::readAll(document), "{}");
  EXPECT_TRUE(files::exists(document));
  EXPECT_TRUE(files::exists(nested));
}

TEST_F(FilesTest, ExclusiveCreateRefusesAnExistingFileAndLeavesNothingBehind) {
  const fs::path lock = folder_ / "auto.lock";
  EXPECT_TRUE(files::createExclusive(lock, "1700000000000"));
  EXPECT_FALSE(files::createExclusive(lock, "1800000000000"));
  EXPECT_EQ(files::readAll(lock), "1700000000000");
  EXPECT_EQ(entriesInFolder(), 1U);
}

TEST_F(FilesTest, RenameReplacesAnExistingFile) {
  const fs::path temporary = folder_ / "auto.json.save.1";
  const fs::path document = folder_ / "auto.json";
  files::writeDurably(document, "old");
  files::writeDurably(temporary, "new");
  files::renameDurably(temporary, document);
  EXPECT_EQ(files::readAll(document), "new");
  EXPECT_FALSE(files::exists(temporary));
}

// A file keeps its identity while it is only read; one put in its place by a rename has
// another, even with the same bytes; a missing file has none.
TEST_F(FilesTest, IdentityTellsAReplacedFileFromTheSameOne) {
  const fs::path document = folder_ / "auto.json";
  const fs::path temporary = folder_ / "auto.json.save.1";
  EXPECT_EQ(files::identity(document), std::nullopt);
  files::writeDurably(document, "same");
  const auto written = files::identity(document);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size, 4u);
  EXPECT_EQ(files::readAll(document), "same");
  EXPECT_EQ(files::identity(document), written);
  files::writeDurably(temporary, "same");
  files::renameDurably(temporary, document);
  EXPECT_NE(files::identity(document), written);
}

TEST_F(FilesTest, LinkGivesASecondNameAndRefusesAnExistingTarget) {
  const fs::path first = folder_ / "key.new.1";
  const fs::path second = folder_ / "key.new.2";
  const fs::path key = folder_ / "encryption_key.dat";
  files::writeDurably(first, "first key");
  files::writeDurably(second, "second key");
  EXPECT_TRUE(files::linkDurably(first, key));
  EXPECT_FALSE(files::linkDurably(second, key));
  EXPECT_EQ(files::readAll(key), "first key");
  EXPECT_EQ(files::readAll(first), "first key");
}

TEST_F(FilesTest, MissingFilesAreNothingAndNoFailure) {
  for (const fs::path& missing : {folder_ / "missing.json", folder_ / "no" / "missing.json"}) {
    SCOPED_TRACE(missing.string());
    EXPECT_FALSE(files::exists(missing));
    EXPECT_EQ(files::readAll(missing), std::nullopt);
    EXPECT_NO_THROW(files::removeQuietly(missing));
  }
  const fs::path present = folder_ / "present.json";
  files::writeDurably(present, "{}");
  files::removeQuietly(present);
  EXPECT_FALSE(files::exists(present));
}

TEST_F(FilesTest, FailuresNameThePath) {
  const fs::path inMissingFolder = folder_ / "no" / "auto.json";
  const auto expectFailureNaming = [](const auto& operation, const std::string& name) {
    try {
      operation();
      ADD_FAILURE() << "no failure for " << name;
    } catch (const files::FileError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  };
  expectFailureNaming([&] { files::writeDurably(inMissingFolder, "{}"); }, "auto.json");
  expectFailureNaming([&] { files::createExclusive(inMissingFolder, "1"); }, "auto.json");
  expectFailureNaming([&] { files::renameDurably(folder_ / "gone", folder_ / "target"); },
                      "target");
  expectFailureNaming([&] { files::linkDurably(folder_ / "gone", folder_ / "linked"); }, "linked");
}

// Starts a process that ends at once and returns its id once it has ended. On Windows its
// handle stays open meanwhile (`keep`), so the id still opens and only its state tells.
#if defined(_WIN32)
struct EndedProcess {
  PROCESS_INFORMATION info{};
  ~EndedProcess() {
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
  }
};

process::ProcessId endedProcess(EndedProcess& keep) {
  wchar_t command[] = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &keep.info)) {
    ADD_FAILURE() << "cannot start cmd.exe: " << ::GetLastError();
    return 0;
  }
  ::WaitForSingleObject(keep.info.hProcess, INFINITE);
  return keep.info.dwProcessId;
}
#else
struct EndedProcess {};

process::ProcessId endedProcess(EndedProcess&) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}
#endif

TEST(Process, TellsWhetherAProcessRuns) {
  EXPECT_NE(process::currentProcessId(), process::ProcessId{0});
  EXPECT_TRUE(process::processRunning(process::currentProcessId()));
  EXPECT_FALSE(process::processRunning(0));
  // Above the largest id Linux gives (2^22), and a multiple of four like Windows' ids.
  EXPECT_FALSE(process::processRunning(std::numeric_limits<process::ProcessId>::max() - 3));
  EndedProcess keep;
  const process::ProcessId ended = endedProcess(keep);
  ASSERT_NE(ended, process::ProcessId{0});
  EXPECT_FALSE(process::processRunning(ended));
}

}  // namespace
}  // namespace voltaro
