/*
 * Starts a task without awaiting it, wrapped in a coroutine that logs how it ended. A
 * TaskCancelled is logged at debug level. Any other std::exception is logged as a warning and then
 * passed to onFailure. With a context object, a QPointer watches it, and the callback is skipped
 * once that object is gone.
 */
#include "core/support/detach.h"

#include <QPointer>
#include <exception>

namespace voltaro {
namespace {

QCoro::Task<> guarded(QCoro::Task<> task, QPointer<const QObject> context, bool tied,
                      std::string what, const QLoggingCategory& category,
                      DetachedFailure onFailure) {
  std::string failure;
  try {
    co_await task;
  } catch (const TaskCancelled& e) {
    qCDebug(category).noquote() << QString::fromStdString(what) << "cancelled:" << e.what();
    co_return;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  qCWarning(category).noquote() << QString::fromStdString(what)
                                << "failed:" << QString::fromStdString(failure);
  const bool contextAlive = !tied || !context.isNull();
  if (onFailure && contextAlive) onFailure(failure);
}

}  // namespace

void detach(QCoro::Task<> task, const QObject* context, std::string what,
            const QLoggingCategory& category, DetachedFailure onFailure) {
  guarded(std::move(task), QPointer<const QObject>(context), context != nullptr, std::move(what),
          category, std::move(onFailure));
}

}  // namespace voltaro
