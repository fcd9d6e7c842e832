#include "core/storage/simple_data_base.h"

#include <zlib.h>

#include <QCoro/QCoroTimer>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <random>

#include "core/support/clock.h"
#include "core/support/files.h"
#include "core/support/log_categories.h"
#include "core/support/process.h"
#include "core/support/text.h"

namespace voltaro {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGzipSuffix = ".gzip";

// Ids and collection names become file names: only a plain name component may pass.
void requirePlainComponent(const std::string& name, const char* what) {
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos || control) {
    throw std::invalid_argument(std::string("Ungültige ") + what + ": \"" + name + "\"");
  }
}

std::int64_t nowMillis() {
  return clock::current().nowMicros() / 1000;
}

std::string deflateZlib(const std::string& in) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw StoreError("zlib cannot start compressing");
  }
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw StoreError("zlib cannot compress the document");
  return out;
}

// Inflates a zlib stream, or a gzip stream written by another tool; nothing when corrupt.
std::optional<std::string> inflateZlibOrGzip(const std::string& in) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  std::string out;
  char buffer[16384];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (rc != Z_STREAM_END);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

// The lock file's time in milliseconds; nothing when it is not a decimal number.
std::optional<std::int64_t> parseLockTime(const std::string& content) {
  const std::string digits = text::trimmed(content);
  std::int64_t t = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return t;
}

// A lock protects its document for the lock period after its time. A time further ahead than
// one period (a clock stepped back, a synced folder from a machine with a fast clock) would
// block the document for good, so it counts as stale like an old one.
bool lockIsFresh(std::optional<std::int64_t> lockedAt, std::int64_t now, int lockSeconds) {
  const std::int64_t period = lockSeconds * 1000LL;
  return lockedAt && *lockedAt >= now - period && *lockedAt <= now + period;
}

std::optional<std::int64_t> readLockTime(const fs::path& lock) {
  try {
    if (const auto content = files::readAll(lock)) return parseLockTime(*content);
  } catch (const files::FileError&) {
    // An unreadable lock counts as stale.
  }
  return std::nullopt;
}

// A temporary name of this writer alone: two writers that both passed the lock (both took over
// a stale one, or a save outlasted the lock period) never rename each other's half-written
// file into place.
fs::path temporaryNameFor(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint32_t processTag = std::random_device{}();
  return target.string() + ".save." + std::to_string(process::currentProcessId()) + "." +
         std::to_string(processTag) + "." + std::to_string(++counter);
}

// Whether a temporary name made by temporaryNameFor for `target` belongs to a writer that no
// longer runs on this machine: one killed in the middle of its save leaves the file behind.
bool abandonedTemporary(const std::string& fileName, const fs::path& target) {
  const std::string prefix = target.filename().string() + ".save.";
  if (!fileName.starts_with(prefix)) return false;
  const std::string rest = fileName.substr(prefix.size());
  process::ProcessId pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (ec != std::errc() || end == rest.data() || *end != '.' || pid <= 0) return false;
  return !process::processRunning(pid);
}

// Removes the temporary files of the targets (the document in both formats, in one folder)
// that writers killed mid-save left beside them, looking through the folder once. Called under
// the document's lock; a file of a writer that still runs is left alone.
void removeAbandonedTemporaries(std::initializer_list<fs::path> targets) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(targets.begin()->parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (std::any_of(targets.begin(), targets.end(),
                    [&](const fs::path& target) { return abandonedTemporary(name, target); })) {
      files::removeQuietly(entry.path());
    }
  }
}

// The bytes of a stored document as JSON; nothing when it does not exist. Throws when it
// cannot be read or is not a JSON object.
std::optional<Json> readDocumentJson(const fs::path& path) {
  auto bytes = files::readAll(path);
  if (!bytes) return std::nullopt;
  if (path.string().ends_with(kGzipSuffix)) {
    bytes = inflateZlibOrGzip(*bytes);
    if (!bytes) throw StoreError("not a zlib or gzip stream");
  }
  if (!text::isValidUtf8(*bytes)) throw StoreError("not UTF-8");
  Json j = Json::parse(*bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw StoreError("not a JSON object");
  return j;
}

// A free name beside `path` for keeping an unreadable document: "<name>.unreadable-<time>".
fs::path keepingNameFor(const fs::path& path) {
  const std::string stem = path.string() + ".unreadable-" + clock::now().format("yyyyMMdd-HHmmss");
  fs::path candidate = stem;
  for (int n = 2; files::exists(candidate); ++n) candidate = stem + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

SimpleDataBase::SimpleDataBase(fs::path root, const std::string& name)
    : fullPath_(std::move(root) / name), configFileName_(name + ".json") {
  requirePlainComponent(name, "Datenbank");
}

void SimpleDataBase::initialize() {
  if (fs::exists(fullPath_)) {
    _readConfig();
  } else {
    files::createFolders(fullPath_);
    _writeConfig();
  }
}

QCoro::Task<std::unique_ptr<SimpleDataBase>> SimpleDataBase::open(fs::path root, std::string name) {
  std::unique_ptr<SimpleDataBase> db(new SimpleDataBase(std::move(root), name));
  db->initialize();
  co_return db;
}

void SimpleDataBase::_readConfig() {
  const fs::path path = fullPath_ / configFileName_;
  if (!fs::exists(path)) {
    _writeConfig();
    return;
  }
  try {
    const auto content = files::readAll(path);
    const Json j = Json::parse(content.value_or(""), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    // Keys in order; the first value of a wrong type ends the reading, keeping what was read.
    const auto take = [&](const char* key, auto& target) {
      const auto it = j.find(key);
      if (it == j.end() || it->is_null()) return true;
      using T = std::decay_t<decltype(target)>;
      if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
      } else {
        if (!it->is_number_integer()) return false;
      }
      target = it->template get<T>();
      return true;
    };
    take("compress", compress_) && take("lockSeconds", lockSeconds_) &&
        take("maxRetries", maxRetries_) && take("initialRetryDelayMs", initialRetryDelayMs_);
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "settings of" << fullPath_.c_str() << "unreadable:" << e.what();
  }
}

void SimpleDataBase::_writeConfig() const {
  Json j = Json::object();
  j["compress"] = compress_;
  j["lockSeconds"] = lockSeconds_;
  j["maxRetries"] = maxRetries_;
  j["initialRetryDelayMs"] = initialRetryDelayMs_;
  try {
    files::writeDurably(fullPath_ / configFileName_, jsonText(j));
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "settings of" << fullPath_.c_str() << "not written:" << e.what();
  }
}

fs::path SimpleDataBase::_getLockFilePath(const std::string& id,
                                          const std::string& collection) const {
  return fullPath_ / id / (collection + ".lock");
}

fs::path SimpleDataBase::_getCollectionFileNameWithCompression(const std::string& id,
                                                               const std::string& collection,
                                                               bool compressed) const {
  return fullPath_ / id / (collection + ".json" + (compressed ? std::string(kGzipSuffix) : ""));
}

fs::path SimpleDataBase::_getCollectionFilePath(const std::string& id,
                                                const std::string& collection) const {
  return _getCollectionFileNameWithCompression(id, collection, compress_);
}

QCoro::Task<bool> SimpleDataBase::acquireWriteLock(std::string id, std::string collection) {
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  files::createFolders(fullPath_ / id);
  const fs::path lock = _getLockFilePath(id, collection);
  const std::int64_t now = nowMillis();
  if (files::createExclusive(lock, std::to_string(now))) co_return true;
  if (lockIsFresh(readLockTime(lock), now, lockSeconds_)) co_return false;
  files::writeDurably(lock, std::to_string(now));
  co_return true;
}

QCoro::Task<> SimpleDataBase::releaseWriteLock(std::string id, std::string collection) {
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  files::removeQuietly(_getLockFilePath(id, collection));
  co_return;
}

QCoro::Task<bool> SimpleDataBase::isLockedForWriting(std::string id, std::string collection) {
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  co_return lockIsFresh(readLockTime(_getLockFilePath(id, collection)), nowMillis(), lockSeconds_);
}

QCoro::Task<bool> SimpleDataBase::acquireWithRetries(const std::string& id,
                                                     const std::string& collection) {
  // A settings file edited by hand may hold any numbers: the doubling must not overflow, and no
  // single wait may hold a save (and with it the minute cycle) for longer than a minute.
  constexpr std::int64_t kLongestWaitMs = 60'000;
  std::int64_t delay = std::clamp<std::int64_t>(initialRetryDelayMs_, 0, kLongestWaitMs);
  for (int attempt = 0; attempt <= maxRetries_;) {
    const bool taken = co_await acquireWriteLock(id, collection);
    if (taken) co_return true;
    ++attempt;
    if (attempt <= maxRetries_) {
      co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
      delay = std::min(delay * 2, kLongestWaitMs);
    }
  }
  co_return false;
}

void SimpleDataBase::writeDocumentFile(const std::string& id, const std::string& collection,
                                       const std::string& text) {
  const std::string bytes = compress_ ? deflateZlib(text) : text;
  const fs::path target = _getCollectionFilePath(id, collection);
  const fs::path temporary = temporaryNameFor(target);
  try {
    files::writeDurably(temporary, bytes);
    files::renameDurably(temporary, target);
  } catch (...) {
    files::removeQuietly(temporary);
    throw;
  }
}

QCoro::Task<> SimpleDataBase::saveDocument(std::string id, std::string collection, Json document) {
  co_await saveDocumentText(std::move(id), std::move(collection), jsonText(document));
}

QCoro::Task<> SimpleDataBase::saveDocumentText(std::string id, std::string collection,
                                               std::string text, std::string fingerprint) {
  if (text::trimmed(id) != id) {
    throw std::invalid_argument(
        "Die ID darf keine führenden oder abschließenden Leerzeichen enthalten.");
  }
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  files::createFolders(fullPath_ / id);

  const bool locked = co_await acquireWithRetries(id, collection);
  if (!locked) {
    throw StoreError("Could not acquire write lock for collection \"" + collection + "\" (ID: \"" +
                     id + "\") after " + std::to_string(maxRetries_) + " retries.");
  }
  try {
    const fs::path current = _getCollectionFileNameWithCompression(id, collection, compress_);
    const fs::path other = _getCollectionFileNameWithCompression(id, collection, !compress_);
    keepUnreadable(current);
    keepUnreadable(other);
    removeAbandonedTemporaries({current, other});
    writeDocumentFile(id, collection, text);
  } catch (...) {
    files::removeQuietly(_getLockFilePath(id, collection));
    throw;
  }
  files::removeQuietly(_getLockFilePath(id, collection));
  files::removeQuietly(_getCollectionFileNameWithCompression(id, collection, !compress_));
  rememberWritten(_getCollectionFilePath(id, collection), std::move(fingerprint));
}

void SimpleDataBase::rememberWritten(const fs::path& path, std::string fingerprint) {
  const auto file = fingerprint.empty() ? std::nullopt : files::identity(path);
  if (file) {
    written_[path] = {*file, std::move(fingerprint)};
  } else {
    written_.erase(path);
  }
}

bool SimpleDataBase::stillHolds(const std::string& id, const std::string& collection,
                                const std::string& fingerprint) const {
  const fs::path path = _getCollectionFilePath(id, collection);
  const auto it = written_.find(path);
  return it != written_.end() && it->second.fingerprint == fingerprint &&
         files::identity(path) == it->second.file;
}

QCoro::Task<> SimpleDataBase::loadDocument(const std::string& id, const std::string& collection,
                                           const std::function<Json(const Json&)>& decode) {
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  const fs::path current = _getCollectionFilePath(id, collection);
  const fs::path other = _getCollectionFileNameWithCompression(id, collection, !compress_);
  fs::path path = current;
  bool migrate = false;
  Json again;
  try {
    migrate = !files::exists(current) && files::exists(other);
    if (migrate) path = other;
    const std::optional<Json> j = readDocumentJson(path);
    if (!j) co_return;
    again = decode(*j);
  } catch (const std::exception& e) {
    // Skipped like a missing document, but said at the default level: a car that is not
    // shown must be explained somewhere. It is kept aside before anything replaces it.
    qCWarning(lcStore) << "document" << path.c_str() << "not readable:" << e.what();
    unreadable_.insert(path);
    co_return;
  }
  if (!migrate) co_return;

  // The record was read; a failed rewrite leaves the old file for the next attempt rather
  // than losing the record.
  try {
    co_await saveDocument(id, collection, std::move(again));
    files::removeQuietly(path);
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "document" << path.c_str() << "not converted:" << e.what();
  }
}

void SimpleDataBase::keepUnreadable(const fs::path& path) {
  if (unreadable_.erase(path) == 0 || !files::exists(path)) return;
  const fs::path kept = keepingNameFor(path);
  files::renameDurably(path, kept);
  qCWarning(lcStore) << "unreadable document" << path.c_str() << "kept as" << kept.c_str();
}

QCoro::Task<std::vector<std::string>> SimpleDataBase::listAllId() {
  std::vector<std::string> ids;
  std::error_code ec;
  if (!fs::exists(fullPath_, ec)) co_return ids;
  for (const auto& entry : fs::directory_iterator(fullPath_)) {
    // An entry that cannot even be looked at is listed too, so that loading it reports it.
    std::error_code unknown;
    if (entry.is_directory(unknown) || unknown) ids.push_back(entry.path().filename().string());
  }
  co_return ids;
}

QCoro::Task<> SimpleDataBase::deleteId(std::string id) {
  requirePlainComponent(id, "ID");
  fs::remove_all(fullPath_ / id);
  co_return;
}

QCoro::Task<> SimpleDataBase::deletedatabase() {
  fs::remove_all(fullPath_);
  co_return;
}

QCoro::Task<> SimpleDataBase::setCompression(bool flag) {
  if (flag == compress_) co_return;
  compress_ = flag;
  _writeConfig();
}

}  // namespace voltaro
