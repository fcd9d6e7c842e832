#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>
#include <memory>

// Console trace of the user interface.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace voltaro {

class AutoProfileRepository;
struct AutoProfile;
struct Result;

// Runs an operation started by the user (a menu entry, a switch, the car selector) without
// waiting for it. Should it fail, the error is written to the console and shown in a message
// dialog titled `what`, so nothing fails silently.
void startFromUi(QCoro::Task<> task, QString what);

// Throws the store's error text when `stored` failed, so a task started by `startFromUi` shows it.
void throwUnlessStored(const Result& stored);

// Stores the car on the user's action. A failed store throws its error text, so the task started
// by `startFromUi` shows it instead of the failure vanishing.
QCoro::Task<> saveForUser(AutoProfileRepository& repository, std::shared_ptr<AutoProfile> profile);

}  // namespace voltaro
