#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records/json_form.h"
#include "core/support/files.h"

namespace voltaro {

// A save that could not be done (lock held by another writer, disk failure); nothing was
// written and the previous document is unchanged.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A small document database in plain folders: {root}/{name}/{id}/{collection}.json (or
// ".json.gzip", a zlib stream, when compression is on), a lock file per document while it is
// written, a temporary ".save.<writer>" file renamed into place, and {name}.json with the
// settings. Files and folders are owner-only.
//
// Ids become folder names: an id that is not a plain file-name component (empty, "." or "..",
// a path separator or a control character) is refused with std::invalid_argument before
// anything touches the disk.
class SimpleDataBase {
 public:
  virtual ~SimpleDataBase() = default;

  // Creates the folder and the settings file when missing, else reads the settings.
  static QCoro::Task<std::unique_ptr<SimpleDataBase>> open(std::filesystem::path root,
                                                           std::string name);

  // Writes the record as the document of (id, collection) under the write lock.
  // Throws std::invalid_argument for a bad id and StoreError when the lock or the write fails.
  template <class R>
  QCoro::Task<> saveCollection(std::string id, std::string collection, const R& record) {
    return saveDocumentText(std::move(id), std::move(collection), record.toJsonText());
  }
  QCoro::Task<> saveDocument(std::string id, std::string collection, Json document);
  // The same with the document already written as JSON text (`jsonText`, `json_form::text`).
  // A non-empty `fingerprint` (a digest of what the document says) is remembered with the
  // written file for `stillHolds`.
  QCoro::Task<> saveDocumentText(std::string id, std::string collection, std::string text,
                                 std::string fingerprint = {});

  // Whether the document of (id, collection) is still the file this database last wrote there,
  // written with `fingerprint`: no other writer (another process on the same folder) has
  // replaced, changed or removed it since.
  bool stillHolds(const std::string& id, const std::string& collection,
                  const std::string& fingerprint) const;

  // The record of (id, collection) in either format, or nothing when it is missing, corrupt
  // or refused by `reader`. A document of the other format is rewritten in the current one.
  template <class R>
  QCoro::Task<std::optional<R>> loadCollection(std::string id, std::string collection,
                                               std::function<R(const Json&)> reader) {
    std::optional<R> record;
    co_await loadDocument(id, collection, [&](const Json& j) {
      record = reader(j);
      return record->toJson();
    });
    co_return record;
  }

  QCoro::Task<std::vector<std::string>> listAllId();
  QCoro::Task<> deleteId(std::string id);
  QCoro::Task<> deletedatabase();
  QCoro::Task<> setCompression(bool flag);

  // Takes the lock of (id, collection); false when another writer holds a fresh lock.
  virtual QCoro::Task<bool> acquireWriteLock(std::string id, std::string collection);
  QCoro::Task<> releaseWriteLock(std::string id, std::string collection);
  QCoro::Task<bool> isLockedForWriting(std::string id, std::string collection);

  const std::filesystem::path& fullPath() const { return fullPath_; }
  const std::string& configFileName() const { return configFileName_; }
  bool compress() const { return compress_; }
  int lockSeconds() const { return lockSeconds_; }
  int maxRetries() const { return maxRetries_; }
  int initialRetryDelayMs() const { return initialRetryDelayMs_; }

  std::filesystem::path _getLockFilePath(const std::string& id,
                                         const std::string& collection) const;
  std::filesystem::path _getCollectionFilePath(const std::string& id,
                                               const std::string& collection) const;
  std::filesystem::path _getCollectionFileNameWithCompression(const std::string& id,
                                                              const std::string& collection,
                                                              bool compressed) const;

 protected:
  // Subclasses (tests that watch the lock) construct and then call `initialize()`.
  SimpleDataBase(std::filesystem::path root, const std::string& name);
  // Creates the folder and settings file when missing, else reads the settings.
  void initialize();

 private:
  // Reads the document and hands its JSON to `decode`, which returns the JSON to store again
  // when the document was found in the other format. Swallows every failure: an unreadable or
  // corrupt document (refused by `decode` too) stays on disk, is reported on the console and
  // simply is not decoded.
  QCoro::Task<> loadDocument(const std::string& id, const std::string& collection,
                             const std::function<Json(const Json&)>& decode);
  QCoro::Task<bool> acquireWithRetries(const std::string& id, const std::string& collection);
  void writeDocumentFile(const std::string& id, const std::string& collection,
                         const std::string& text);
  // Remembers the file just written at `path` with its fingerprint (forgets it without one).
  void rememberWritten(const std::filesystem::path& path, std::string fingerprint);
  // A document that failed to load is renamed to "<name>.unreadable-<time>" before the first
  // save replaces it, with a console line; nothing happens for any other path.
  void keepUnreadable(const std::filesystem::path& path);
  void _readConfig();
  void _writeConfig() const;

  std::filesystem::path fullPath_;
  std::string configFileName_;
  bool compress_ = false;
  int lockSeconds_ = 5;
  int maxRetries_ = 3;
  int initialRetryDelayMs_ = 200;
  // Documents that exist but could not be read since they were last kept aside.
  std::set<std::filesystem::path> unreadable_;
  // The files written here with a fingerprint, by path: what they looked like on the disk
  // right after the write.
  struct Written {
    files::FileIdentity file;
    std::string fingerprint;
  };
  std::map<std::filesystem::path, Written> written_;
};

}  // namespace voltaro
