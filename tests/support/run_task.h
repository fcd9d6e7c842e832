#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>
#include <QEventLoop>

namespace voltaro {

namespace detail {

template <typename T>
QCoro::Task<> runTaskInto(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error,
                          bool& done, QEventLoop& loop) {
  try {
    result.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

inline QCoro::Task<> runTaskInto(QCoro::Task<> task, std::exception_ptr& error, bool& done,
                                 QEventLoop& loop) {
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

}  // namespace detail

// Runs `task` to its end in a nested event loop and returns its result, or rethrows what it
// threw. Tests use this instead of QCoro::waitFor, which never returns when the task throws.
template <typename T>
T runTask(QCoro::Task<T> task) {
  QEventLoop loop;
  std::exception_ptr error;
  bool done = false;
  if constexpr (std::is_void_v<T>) {
    auto runner = detail::runTaskInto(std::move(task), error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> result;
    auto runner = detail::runTaskInto(std::move(task), result, error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace voltaro
