#include "core/storage/secure_storage_impl.h"

#include <memory>
#include <utility>

#include <qt6keychain/keychain.h>
#include <QByteArray>
#include <QCoro/QCoroSignal>
#include <QString>

namespace voltaro {
namespace {

// Starts `job` and waits until it finishes. Throws SecureStorageError when the store does not
// answer within `timeout`; the job is then left to delete itself should it ever finish, since
// the store's client library may still call back into it. `what` names the operation in the
// error text.
template <typename Job>
QCoro::Task<std::unique_ptr<Job>> finish(std::unique_ptr<Job> job,
                                         std::chrono::milliseconds timeout, std::string what) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->start();
  const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, timeout);
  if (!finished) {
    job->setAutoDelete(true);
    job.release();
    throw SecureStorageError(what + ": the secure store did not answer within " +
                             std::to_string(timeout.count()) + " ms");
  }
  co_return job;
}

[[noreturn]] void fail(const std::string& what, const QKeychain::Job& job) {
  throw SecureStorageError(what + ": " + job.errorString().toStdString());
}

template <typename Job>
std::unique_ptr<Job> makeJob(const std::string& key) {
  auto job = std::make_unique<Job>(QString::fromLatin1(SecureStorageImpl::kServiceName));
  job->setKey(QString::fromStdString(key));
  return job;
}

}  // namespace

QCoro::Task<std::optional<std::string>> SecureStorageImpl::read(std::string key) {
  const std::string what = "reading \"" + key + "\" from the secure store";
  auto job = co_await finish(makeJob<QKeychain::ReadPasswordJob>(key), timeout_, what);
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) fail(what, *job);
  const QByteArray data = job->binaryData();
  co_return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

QCoro::Task<> SecureStorageImpl::write(std::string key, std::string value) {
  const std::string what = "writing \"" + key + "\" to the secure store";
  auto job = makeJob<QKeychain::WritePasswordJob>(key);
  // Binary data keeps every byte of the value; text would pass through a QString.
  job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  job = co_await finish(std::move(job), timeout_, what);
  if (job->error() != QKeychain::NoError) fail(what, *job);
}

QCoro::Task<> SecureStorageImpl::remove(std::string key) {
  const std::string what = "deleting \"" + key + "\" from the secure store";
  auto job = co_await finish(makeJob<QKeychain::DeletePasswordJob>(key), timeout_, what);
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
    fail(what, *job);
  }
}

QCoro::Task<> SecureStorageImpl::deleteAll() {
  for (const auto key : kSecureStorageKeys) co_await remove(std::string(key));
}

}  // namespace voltaro
