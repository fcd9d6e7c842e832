/*
 * Tests SimpleDataBase, a document store laid out as folders. Each id gets a folder under
 * root/name, each collection a file "<collection>.json" or "<collection>.json.gzip", and a
 * "<collection>.lock" file holding a time in milliseconds guards writes. Store settings live in
 * root/name/db.json. The tests run the coroutine API synchronously through blockOn and inspect the
 * files with readBytes and writeBytes inside a TempDataDir. Local zlib helpers check and produce
 * compressed bytes, and CountingDataBase counts lock attempts so the retry limit can be checked
 * without timing.
 */
#include "core/storage/simple_data_base.h"

#include <unistd.h>
#include <zlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include "core/records/lokale_profile_daten.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/files.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

// Counts lock attempts, so the retry schedule can be checked without timing it.
class CountingDataBase : public SimpleDataBase {
 public:
  // Built directly rather than through SimpleDataBase::open, so it calls initialize() itself.
  CountingDataBase(fs::path root, const std::string& name) : SimpleDataBase(root, name) {
    initialize();
  }
  // Counts every call before delegating, so attempts includes the first try as well as each retry.
  QCoro::Task<bool> acquireWriteLock(std::string id, std::string collection) override {
    ++attempts;
    co_return co_await SimpleDataBase::acquireWriteLock(id, collection);
  }
  int attempts = 0;
};

class SimpleDataBaseTest : public ::testing::Test {
 protected:
  // Each call opens a new instance over the same folder, so settings are read again from db.json.
  std::unique_ptr<SimpleDataBase> open() { return blockOn(SimpleDataBase::open(dir.root(), "db")); }
  void save(SimpleDataBase& db, const std::string& id, const LokaleProfileDaten& r) {
    blockOn(db.saveCollection(id, "daten", r));
  }
  std::optional<LokaleProfileDaten> load(SimpleDataBase& db, const std::string& id) {
    return blockOn(
        db.loadCollection<LokaleProfileDaten>(id, "daten", &LokaleProfileDaten::fromJson));
  }
  // Every test here uses the id "1234".
  fs::path doc(const std::string& name) const { return dir.root() / "db" / "1234" / name; }
  // The current time in milliseconds as decimal text, the form the tests write into lock files.
  static std::string nowMillisText() { return std::to_string(clock::current().nowMicros() / 1000); }

  testing::TempDataDir dir;
  // counterAnmeldung is set to 3 so a load can be checked against a known value.
  LokaleProfileDaten record = [] {
    auto r = LokaleProfileDaten::create();
    r.counterAnmeldung = 3;
    return r;
  }();
};

// windowBits 15 decodes the zlib format, not gzip. The output buffer is fixed at 64 KiB, and any
// stream that does not reach its end in one Z_FINISH call yields "<corrupt>".
std::string inflate(const std::string& in, int windowBits) {
  z_stream z{};
  inflateInit2(&z, windowBits);
  std::string out(1 << 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = ::inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<corrupt>";
}

std::string gzip(const std::string& in) {
  z_stream z{};
  // Adding 16 to windowBits 15 makes zlib write a gzip header instead of a zlib header, like a
  // file from another tool.
  deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The extra 32 bytes beyond deflateBound leave room for the gzip header and trailer, so a single
  // Z_FINISH call completes.
  std::string out(deflateBound(&z, in.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  ::deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Opening a store with no settings file writes the defaults with exactly these bytes.
TEST_F(SimpleDataBaseTest, OpenWritesTheDefaultSettingsFile) {
  auto db = open();
  EXPECT_EQ(readBytes(dir.root() / "db" / "db.json"),
            R"({"compress":false,"lockSeconds":5,"maxRetries":3,"initialRetryDelayMs":200})");
}

TEST_F(SimpleDataBaseTest, SettingsAreReadTolerantly) {
  struct Case {
    const char* content;
    bool compress;
    int lockSeconds, maxRetries, delay;
  };
  // A field that is missing or of the wrong type gives its default: a null compress reads as
  // false, and text that is not JSON or is not an object gives all defaults. In the second case
  // maxRetries 9 still reads as 3 beside a non-number lockSeconds.
  const Case cases[] = {
      {R"({"compress":true})", true, 5, 3, 200},
      {R"({"compress":true,"lockSeconds":"x","maxRetries":9})", true, 5, 3, 200},
      {R"({"compress":null,"lockSeconds":7,"maxRetries":1,"initialRetryDelayMs":10})", false, 7, 1,
       10},
      {"not json", false, 5, 3, 200},
      {"[true]", false, 5, 3, 200},
  };
  for (const auto& c : cases) {
    writeBytes(dir.root() / "db" / "db.json", c.content);
    auto db = open();
    EXPECT_EQ(db->compress(), c.compress) << c.content;
    EXPECT_EQ(db->lockSeconds(), c.lockSeconds) << c.content;
    EXPECT_EQ(db->maxRetries(), c.maxRetries) << c.content;
    EXPECT_EQ(db->initialRetryDelayMs(), c.delay) << c.content;
    // Reading never rewrites the settings file, even when its content cannot be used.
    EXPECT_EQ(readBytes(dir.root() / "db" / "db.json"), c.content) << "file was rewritten";
  }
}

TEST_F(SimpleDataBaseTest, CompressionSwitchRewritesTheDocumentOnItsNextSave) {
  auto db = open();
  save(*db, "1234", record);
  EXPECT_TRUE(fs::exists(doc("daten.json")));
  EXPECT_EQ(readBytes(doc("daten.json")), jsonText(record.toJson()));

  // The switch is written to db.json, so a store opened later sees it too.
  blockOn(db->setCompression(true));
  EXPECT_THAT(readBytes(dir.root() / "db" / "db.json"), ::testing::HasSubstr(R"("compress":true)"));
  save(*db, "1234", record);
  // The save in the new format removes the plain file, so only one format exists on disk.
  EXPECT_FALSE(fs::exists(doc("daten.json")));
  const std::string packed = readBytes(doc("daten.json.gzip"));
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << "a zlib stream";
  EXPECT_EQ(inflate(packed, 15), jsonText(record.toJson()));
  EXPECT_EQ(load(*db, "1234")->counterAnmeldung, 3);
}

// The document is saved plain by an instance closed at the end of the block. Compression is then
// turned on by editing db.json directly, and the next read moves the document to the gzip name.
TEST_F(SimpleDataBaseTest, ReadingMigratesADocumentOfTheOtherFormat) {
  {
    auto plain = open();
    save(*plain, "1234", record);
  }
  writeBytes(dir.root() / "db" / "db.json", R"({"compress":true})");
  auto db = open();
  EXPECT_EQ(load(*db, "1234")->counterAnmeldung, 3);
  EXPECT_FALSE(fs::exists(doc("daten.json")));
  EXPECT_EQ(inflate(readBytes(doc("daten.json.gzip")), 15), jsonText(record.toJson()));

  // A gzip stream from another tool is read too, and back to plain when compression is off.
  writeBytes(doc("daten.json.gzip"), gzip(jsonText(record.toJson())));
  // With compression off, the load reads a gzip-format stream from the ".gzip" file and rewrites
  // the document as plain JSON.
  blockOn(db->setCompression(false));
  EXPECT_EQ(load(*db, "1234")->counterAnmeldung, 3);
  EXPECT_EQ(readBytes(doc("daten.json")), jsonText(record.toJson()));
  EXPECT_FALSE(fs::exists(doc("daten.json.gzip")));
}

// A lock holding the current time is fresh. With the default maxRetries of 3 the store tries 1 + 3
// = 4 times, then throws StoreError, writes no document and leaves the other writer's lock file
// untouched.
TEST_F(SimpleDataBaseTest, FreshLockMakesTheSaveFailAfterFourAttempts) {
  CountingDataBase db(dir.root(), "db");
  const std::string lockedAt = nowMillisText();
  writeBytes(doc("daten.lock"), lockedAt);
  try {
    blockOn(db.saveCollection("1234", "daten", record));
    FAIL() << "saved under a fresh lock";
  } catch (const StoreError& e) {
    EXPECT_STREQ(
        e.what(),
        R"(Could not acquire write lock for collection "daten" (ID: "1234") after 3 retries.)");
  }
  EXPECT_EQ(db.attempts, 4);
  EXPECT_FALSE(fs::exists(doc("daten.json")));
  EXPECT_EQ(readBytes(doc("daten.lock")), lockedAt) << "the other writer's lock is left alone";
  EXPECT_TRUE(blockOn(db.isLockedForWriting("1234", "daten")));
}

// The default lockSeconds is 5, so a lock 6000 ms old is stale. A lock 6000 ms in the future,
// non-numeric text and a blank are also treated as not held, and each is taken over on the first
// attempt.
TEST_F(SimpleDataBaseTest, StaleOrUnreadableLocksAreTakenOverAtOnce) {
  const std::int64_t now = clock::current().nowMicros() / 1000;
  const std::string stale = std::to_string(now - 6000);
  // A clock stepped back, or a folder synced from a machine with a fast clock.
  const std::string future = std::to_string(now + 6000);
  for (const std::string& content : {stale, future, std::string("abc"), std::string(" ")}) {
    // A new instance for each content starts attempts at 0. The daten.json from earlier rounds
    // stays, but the lock file is written afresh.
    CountingDataBase db(dir.root(), "db");
    writeBytes(doc("daten.lock"), content);
    EXPECT_FALSE(blockOn(db.isLockedForWriting("1234", "daten"))) << content;
    blockOn(db.saveCollection("1234", "daten", record));
    EXPECT_EQ(db.attempts, 1) << content;
    EXPECT_TRUE(fs::exists(doc("daten.json"))) << content;
  }
}

TEST_F(SimpleDataBaseTest, SaveLeavesNoLockAndNoTemporaryFile) {
  auto db = open();
  // A second save replaces the document. Afterwards the folder holds the document alone, with no
  // lock and no temporary save file.
  save(*db, "1234", record);
  save(*db, "1234", record);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.root() / "db" / "1234")) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_THAT(names, ::testing::ElementsAre("daten.json"));
}

// The program's saves wait for the disk (the document and its folder, so the rename survives a
// power loss); a simulation on a throwaway copy turns the waits off and still saves the same.
TEST_F(SimpleDataBaseTest, SavesReachTheDiskUnlessFlushingIsTurnedOff) {
  auto db = open();
  ASSERT_TRUE(files::flushesToDisk());
  const auto beforeFlushedSave = files::flushCount();
  save(*db, "1234", record);
  // A flushed save syncs at least twice: the document and its folder.
  EXPECT_GE(files::flushCount() - beforeFlushedSave, 2u);

  files::setFlushToDisk(false);
  const auto beforeUnflushedSave = files::flushCount();
  record.counterAnmeldung = 4;
  save(*db, "1234", record);
  const auto afterUnflushedSave = files::flushCount();
  // Flushing is switched back on before the checks, so a failing expectation does not leave it off
  // for later tests in the same process.
  files::setFlushToDisk(true);
  EXPECT_EQ(afterUnflushedSave, beforeUnflushedSave);
  EXPECT_EQ(load(*db, "1234")->counterAnmeldung, 4);
}

TEST_F(SimpleDataBaseTest, OnlyTemporaryFilesOfEndedWritersAreRemoved) {
  auto db = open();
  // A writer that still runs (this process) keeps its half-written file; one killed mid-save
  // (a process id no process has) loses it at the next save, in either format; names that are
  // not a writer's temporary file stay.
  const std::string running = "daten.json.save." + std::to_string(::getpid()) + ".7.1";
  const std::vector<std::string> kept = {running, "daten.json.save", "daten.json.save.x.1",
                                         "andere.json.save.2147480000.1.1"};
  const std::vector<std::string> removed = {"daten.json.save.2147480000.1.1",
                                            "daten.json.gzip.save.2147480001.9.3"};
  for (const auto& name : kept) writeBytes(doc(name), "{\"halb");
  for (const auto& name : removed) writeBytes(doc(name), "{\"halb");
  // Cleanup happens during this save of "daten". The "andere" file stays even though its process
  // id is unused, and the names without a numeric process id or without the suffix stay too.
  save(*db, "1234", record);
  for (const auto& name : kept) EXPECT_EQ(readBytes(doc(name)), "{\"halb") << name;
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(doc(name))) << name;
  EXPECT_EQ(load(*db, "1234")->counterAnmeldung, 3);
}

TEST_F(SimpleDataBaseTest, FilesAndFoldersAreTheOwnersAlone) {
  auto db = open();
  save(*db, "1234", record);
  // Called directly to create a lock file whose mode can be checked. The lock is not released.
  ASSERT_TRUE(blockOn(db->acquireWriteLock("1234", "other")));
  // Masking with perms::all drops every bit that is not a permission, so the comparison covers
  // only the mode.
  const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  for (const fs::path& folder : {dir.root() / "db", dir.root() / "db" / "1234"}) {
    EXPECT_EQ(mode(folder), fs::perms::owner_all) << folder;
  }
  for (const fs::path& file :
       {dir.root() / "db" / "db.json", doc("daten.json"), doc("other.lock")}) {
    EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write) << file;
  }
}

TEST_F(SimpleDataBaseTest, CorruptDocumentsLoadAsNothingAndStayOnDisk) {
  auto db = open();
  const std::string valid = jsonText(record.toJson());
  // The cases are content that is not an object, truncated JSON, bytes that are not UTF-8, an
  // object missing the record's fields, and an empty file. Each must load as nothing and stay byte
  // for byte on disk.
  const std::vector<std::pair<std::string, std::string>> corrupt = {
      {"daten.json", "[1,2,3]"},
      {"daten.json", valid.substr(0, valid.size() / 2)},
      {"daten.json", "{\"testAusfuehren\":\"\xff\xfe\"}"},
      {"daten.json", R"({"testAusfuehren":false})"},
      {"daten.json", ""},
  };
  for (const auto& [name, bytes] : corrupt) {
    writeBytes(doc(name), bytes);
    EXPECT_FALSE(load(*db, "1234").has_value()) << bytes;
    EXPECT_EQ(readBytes(doc(name)), bytes);
  }
  fs::remove(doc("daten.json"));
  // In compressed mode, an invalid stream also loads as nothing and is kept. An id with no folder
  // loads as nothing without an error.
  blockOn(db->setCompression(true));
  writeBytes(doc("daten.json.gzip"), "not a zlib stream");
  EXPECT_FALSE(load(*db, "1234").has_value());
  EXPECT_EQ(readBytes(doc("daten.json.gzip")), "not a zlib stream");
  EXPECT_FALSE(load(*db, "unknown").has_value());
}

TEST_F(SimpleDataBaseTest, ListsIdFoldersOnly) {
  auto db = open();
  save(*db, "1234", record);
  save(*db, "VF1ABC", record);
  auto ids = blockOn(db->listAllId());
  // listAllId gives no order, so the result is sorted before comparing.
  std::sort(ids.begin(), ids.end());
  EXPECT_THAT(ids, ::testing::ElementsAre("1234", "VF1ABC"));

  blockOn(db->deleteId("1234"));
  EXPECT_THAT(blockOn(db->listAllId()), ::testing::ElementsAre("VF1ABC"));

  // deletedatabase removes the whole store folder, db.json included.
  blockOn(db->deletedatabase());
  EXPECT_TRUE(blockOn(db->listAllId()).empty());
  save(*db, "1234", record);  // the object stays usable, without a settings file
  EXPECT_TRUE(fs::exists(doc("daten.json")));
  EXPECT_FALSE(fs::exists(dir.root() / "db" / "db.json"));
}

// An id with a leading space is refused before anything is written, so listAllId stays empty.
TEST_F(SimpleDataBaseTest, IdWithWhiteSpaceIsRefusedWithoutWriting) {
  auto db = open();
  try {
    save(*db, " 1234", record);
    FAIL() << "saved an id with white space";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "Die ID darf keine führenden oder abschließenden Leerzeichen enthalten.");
  }
  EXPECT_TRUE(blockOn(db->listAllId()).empty());
}

TEST_F(SimpleDataBaseTest, IdsThatAreNotPlainNamesNeverReachTheDisk) {
  auto db = open();
  const auto before = dir.files();
  // The cases are ids with path separators, dot names, an empty id, control characters and an
  // absolute path. Each is refused by save, load and deleteId. Comparing the file listing before
  // and after shows that no call created anything.
  for (const std::string id :
       {"../outside", "..", ".", "a/b", "", "a\\b", "line\nbreak", "/etc", "tab\there"}) {
    EXPECT_THROW(save(*db, id, record), std::invalid_argument) << id;
    EXPECT_THROW(load(*db, id), std::invalid_argument) << id;
    EXPECT_THROW(blockOn(db->deleteId(id)), std::invalid_argument) << id;
  }
  EXPECT_EQ(dir.files(), before);
  EXPECT_FALSE(fs::exists(dir.root() / "outside"));
}

}  // namespace
}  // namespace voltaro
