#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <functional>
#include <stdexcept>
#include <string>

namespace voltaro {

// What to do with the message of a failed detached task (besides the console line).
using DetachedFailure = std::function<void(const std::string& message)>;

// Ends a task whose awaited answer can no longer come (what it waited on has gone away). A
// detached task ending so has not failed: it is noted on the console's debug level only.
struct TaskCancelled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one way to start a task without waiting for it. It runs on until it finishes; a failure
// that escapes it is written to the console under `what` (in `category`). `context` ties what
// follows the task to a QObject's lifetime: once that object is gone, `onFailure` is no longer
// called. Without a context the task belongs to the whole process.
void detach(QCoro::Task<> task, const QObject* context, std::string what,
            const QLoggingCategory& category, DetachedFailure onFailure = {});

}  // namespace voltaro
