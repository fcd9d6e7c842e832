#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <functional>
#include <string>

namespace voltaro {

// What to do with the message of a failed detached task (besides the console line).
using DetachedFailure = std::function<void(const std::string& message)>;

// The one way to start a task without waiting for it. It runs on until it finishes; a failure
// that escapes it is written to the console under `what` (in `category`). `context` ties what
// follows the task to a QObject's lifetime: once that object is gone, `onFailure` is no longer
// called. Without a context the task belongs to the whole process.
void detach(QCoro::Task<> task, const QObject* context, std::string what,
            const QLoggingCategory& category, DetachedFailure onFailure = {});

}  // namespace voltaro
