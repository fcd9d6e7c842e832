#pragma once

#include <QCoro/QCoroTask>

namespace voltaro {

class AutoProfileRepository;

// Saves the device record after a change of the push-message settings, then uploads them to the
// proxy server (when one is in use). A failed save reaches the caller; a failed upload is only
// logged, the settings stay as saved.
QCoro::Task<> saveAndUploadNotificationSettings(AutoProfileRepository& repository);

}  // namespace voltaro
