#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace voltaro {

// Runs an operation started by the user (a menu entry, a switch, the car selector) without
// waiting for it. Should it fail, the error is written to the console and shown in a message
// dialog titled `what`, so nothing fails silently.
void startFromUi(QCoro::Task<> task, QString what);

}  // namespace voltaro
