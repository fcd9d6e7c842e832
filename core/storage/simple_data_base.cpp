#include "core/storage/simple_data_base.h"

#include <zlib.h>

#include <QCoro/QCoroTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>

#include "core/support/clock.h"
#include "core/support/files.h"
#include "core/support/log_categories.h"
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

void writeLockFile(const fs::path& path, std::int64_t millis) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << millis;
  if (!out) throw StoreError("cannot write lock file " + path.string());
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
    fs::create_directories(fullPath_);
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
  fs::create_directories(fullPath_ / id);
  const fs::path lock = _getLockFilePath(id, collection);
  const std::int64_t now = nowMillis();
  if (files::createExclusive(lock, std::to_string(now))) co_return true;

  std::optional<std::int64_t> lockedAt;
  try {
    if (const auto content = files::readAll(lock)) lockedAt = parseLockTime(*content);
  } catch (const files::FileError&) {
    // An unreadable lock counts as stale.
  }
  if (lockedAt && *lockedAt + lockSeconds_ * 1000LL >= now) co_return false;
  writeLockFile(lock, now);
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
  std::optional<std::int64_t> lockedAt;
  try {
    if (const auto content = files::readAll(_getLockFilePath(id, collection))) {
      lockedAt = parseLockTime(*content);
    }
  } catch (const files::FileError&) {
  }
  co_return lockedAt&&* lockedAt + lockSeconds_ * 1000LL >= nowMillis();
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
                                       const Json& document) {
  const std::string textBytes = jsonText(document);
  const std::string bytes = compress_ ? deflateZlib(textBytes) : textBytes;
  const fs::path target = _getCollectionFilePath(id, collection);
  const fs::path temporary = target.string() + ".save";
  try {
    files::writeDurably(temporary, bytes);
    files::renameDurably(temporary, target);
  } catch (...) {
    files::removeQuietly(temporary);
    throw;
  }
}

QCoro::Task<> SimpleDataBase::saveDocument(std::string id, std::string collection, Json document) {
  if (text::trimmed(id) != id) {
    throw std::invalid_argument(
        "Die ID darf keine führenden oder abschließenden Leerzeichen enthalten.");
  }
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  fs::create_directories(fullPath_ / id);

  const bool locked = co_await acquireWithRetries(id, collection);
  if (!locked) {
    throw StoreError("Could not acquire write lock for collection \"" + collection + "\" (ID: \"" +
                     id + "\") after " + std::to_string(maxRetries_) + " retries.");
  }
  try {
    writeDocumentFile(id, collection, document);
  } catch (...) {
    files::removeQuietly(_getLockFilePath(id, collection));
    throw;
  }
  files::removeQuietly(_getLockFilePath(id, collection));
  files::removeQuietly(_getCollectionFileNameWithCompression(id, collection, !compress_));
}

QCoro::Task<> SimpleDataBase::loadDocument(const std::string& id, const std::string& collection,
                                           const std::function<Json(const Json&)>& decode) {
  requirePlainComponent(id, "ID");
  requirePlainComponent(collection, "Collection");
  const fs::path current = _getCollectionFilePath(id, collection);
  const fs::path other = _getCollectionFileNameWithCompression(id, collection, !compress_);
  const bool migrate = !fs::exists(current) && fs::exists(other);
  const fs::path path = migrate ? other : current;

  Json again;
  try {
    auto bytes = files::readAll(path);
    if (!bytes) co_return;
    if (path.string().ends_with(kGzipSuffix)) {
      bytes = inflateZlibOrGzip(*bytes);
      if (!bytes) co_return;
    }
    if (!text::isValidUtf8(*bytes)) co_return;
    const Json j = Json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) co_return;
    again = decode(j);
  } catch (const std::exception& e) {
    qCDebug(lcStore) << "document" << path.c_str() << "not readable:" << e.what();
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

QCoro::Task<std::vector<std::string>> SimpleDataBase::listAllId() {
  std::vector<std::string> ids;
  std::error_code ec;
  if (!fs::exists(fullPath_, ec)) co_return ids;
  for (const auto& entry : fs::directory_iterator(fullPath_)) {
    if (entry.is_directory()) ids.push_back(entry.path().filename().string());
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
