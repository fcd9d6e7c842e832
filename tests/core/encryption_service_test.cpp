#include "core/storage/encryption_service.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoro/QCoroTask>

#include "core/support/block_on.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;

// The paths of the descriptors given to fsync in this process, as the system names them.
std::vector<std::string>& flushedPaths() {
  static std::vector<std::string> paths;
  return paths;
}

}  // namespace
}  // namespace voltaro

// Stands in for the C library's fsync in this test program: notes what is flushed, then
// flushes it.
extern "C" int fsync(int fd) {
  std::error_code unknown;
  const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), unknown);
  if (!unknown) voltaro::flushedPaths().push_back(path.string());
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace voltaro {
namespace {

class EncryptionServiceTest : public ::testing::Test {
 protected:
  std::string encrypt(const std::string& s) { return blockOn(service.encrypt(s)); }
  std::string decrypt(const std::string& s) { return blockOn(service.decrypt(s)); }
  fs::path keyFile() const { return dir.root() / ".voltaro" / "encryption_key.dat"; }

  testing::TempDataDir dir;
  EncryptionService service{dir.root()};
};

TEST_F(EncryptionServiceTest, RoundTripsWithAFreshNonceEachTime) {
  for (const std::string clear : {"geheim", "", "Größe äöüß €", "🚗⚡ laden", "a::b"}) {
    const std::string first = encrypt(clear);
    const std::string second = encrypt(clear);
    EXPECT_NE(first, second) << clear;
    EXPECT_EQ(decrypt(first), clear);
    EXPECT_EQ(decrypt(second), clear);
    EXPECT_EQ(first.find(clear.empty() ? "\x01" : clear), std::string::npos);
  }
  EXPECT_TRUE(encrypt("").starts_with("::"));
}

TEST_F(EncryptionServiceTest, KeyFileIsCreatedOnceWithOwnerOnlyAccess) {
  ASSERT_FALSE(fs::exists(keyFile()));
  const std::string sealed = encrypt("pw");
  ASSERT_TRUE(fs::exists(keyFile()));
  EXPECT_EQ(fs::file_size(keyFile()), 32u);
  struct stat st {};
  ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(keyFile().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string key = testing::readBytes(keyFile());

  // A second service on the same folder (another start of the program) uses the same key.
  EncryptionService again{dir.root()};
  EXPECT_EQ(blockOn(again.decrypt(sealed)), "pw");
  encrypt("more");
  EXPECT_EQ(testing::readBytes(keyFile()), key);
  EXPECT_EQ(fs::directory_iterator(keyFile().parent_path())->path(), keyFile())
      << "no temporary key file is left behind";
}

TEST_F(EncryptionServiceTest, NewKeyFileIsFlushedIntoItsFolder) {
  flushedPaths().clear();
  encrypt("pw");
  // Documents encrypted with the key are flushed with their folders; the key's own name must
  // be just as durable, and so must the new folder that holds it.
  EXPECT_THAT(flushedPaths(), ::testing::Contains(keyFile().parent_path().string()));
  EXPECT_THAT(flushedPaths(), ::testing::Contains(dir.root().string()));
}

TEST_F(EncryptionServiceTest, MalformedTextsFailWithTheFormatError) {
  for (const std::string bad : {"abc", "a::b", "a::b::c::d", "::::::"}) {
    try {
      decrypt(bad);
      ADD_FAILURE() << "decrypted " << bad;
    } catch (const EncryptionError& e) {
      EXPECT_STREQ(e.what(), "Ungültiges SecretBox-Format") << bad;
    }
  }
  EXPECT_THROW(decrypt("!!!::AAAAAAAAAAAAAAAA::AAAAAAAAAAAAAAAAAAAAAA=="), EncryptionError);
}

TEST_F(EncryptionServiceTest, AlteredTagOrLostKeyFailsAuthentication) {
  const std::string sealed = encrypt("geheim");
  const size_t tagStart = sealed.rfind("::") + 2;
  QByteArray tag = QByteArray::fromBase64(QByteArray::fromStdString(sealed.substr(tagStart)));
  tag[0] = static_cast<char>(tag[0] ^ 0x01);
  EXPECT_THROW(decrypt(sealed.substr(0, tagStart) + tag.toBase64().toStdString()), EncryptionError);

  fs::remove(keyFile());
  EXPECT_THROW(decrypt(sealed), EncryptionError);
  EXPECT_EQ(fs::file_size(keyFile()), 32u) << "a new key was made";
}

TEST_F(EncryptionServiceTest, KeyFileOfTheWrongLengthFailsWithoutCrashing) {
  testing::writeBytes(keyFile(), std::string(16, 'k'));
  EXPECT_THROW(encrypt("pw"), EncryptionError);
  EXPECT_THROW(decrypt("AA==::AAAAAAAAAAAAAAAA::AAAAAAAAAAAAAAAAAAAAAA=="), EncryptionError);
}

}  // namespace
}  // namespace voltaro
